import type { Conversation } from "../../history";
import type { AnalysisReport } from "..";
import type { ScoredReport } from "../scoredReview";

export const T0 = 1_700_000_000_000;

/** A record with `questions` asked questions; with `answers`, the user's replies were recorded. */
export function record(questions: number, answers: boolean, review?: object, id = "conv-1"): Conversation {
  const messages = Array.from({ length: questions }, (_, i) => [
    { id: `u${i}`, role: "user" as const, content: `Question ${i + 1}?` },
    { id: `a${i}`, role: "assistant" as const, content: `Suggested ${i + 1}` },
  ]).flat();
  const questionLog = Array.from({ length: questions }, (_, i) => ({
    turnId: i + 1,
    question: `Question ${i + 1}?`,
    text: `question ${i + 1}`,
    committedAt: T0 + i * 60_000 + 5_000,
    ignored: false,
  }));
  const transcript = Array.from({ length: questions }, (_, i) => [
    { source: "remote" as const, tsStart: T0 + i * 60_000, tsEnd: T0 + i * 60_000 + 4_000, text: `question ${i + 1}` },
    ...(answers
      ? [{ source: "self" as const, tsStart: T0 + i * 60_000 + 10_000, tsEnd: T0 + i * 60_000 + 20_000, text: `my answer ${i + 1}` }]
      : []),
  ]).flat();
  return {
    id,
    title: "Interview",
    mode: "interview",
    messages,
    createdAt: T0,
    updatedAt: T0 + questions * 60_000,
    transcript,
    questionLog,
    ...(review ? { review: review as Conversation["review"] } : {}),
  };
}

export function analysisReport(questionCount: number): AnalysisReport {
  return {
    version: 1,
    kind: "analysis",
    createdAt: T0 + 3_600_000,
    provider: "deepseek",
    model: "deepseek-chat",
    questionCount,
    hasJobDescription: false,
    questions: Array.from({ length: questionCount }, (_, i) => ({
      index: i + 1,
      question: `Question ${i + 1}?`,
      kind: "technical" as const,
      difficulty: 2 as const,
      intent: `Intent ${i + 1}`,
      keyPoints: ["point"],
      followUps: [],
      resumeEvidence: "",
      gap: "",
      analyzed: true,
    })),
    summary: { overview: "Analysis overview", focusAreas: [], jdCovered: [], jdNotCovered: [], prepList: ["prep"], materialGaps: [] },
  };
}

export function scoredReport(): ScoredReport {
  return {
    version: 1,
    kind: "scored",
    rubric: "v1",
    createdAt: T0 + 3_600_000,
    provider: "deepseek",
    model: "deepseek-chat",
    questionCount: 2,
    answeredCount: 2,
    origin: T0,
    overall: 72,
    band: "pass",
    dimensions: [
      {
        key: "addressing",
        label: "Question Addressing",
        max: 20,
        score: 15,
        note: "ok",
        evidence: [{ quote: "my answer 1", ts: T0 + 10_000, questionIndex: 1 }],
        evidenceInsufficient: false,
      },
    ],
    summary: "Scored summary",
    mainIssue: null,
    alsoNoting: [],
    prepList: [],
    questions: [
      {
        index: 1,
        turnId: 1,
        question: "Question 1?",
        askedAt: T0 + 5_000,
        answered: true,
        analyzed: true,
        scores: { addressing: 15, specificity: 20 },
        answerSummary: "summary",
        gap: "gap",
        betterAnswer: "Better\nanswer",
        suggested: "",
      },
      {
        index: 2,
        turnId: 2,
        question: "Question 2?",
        askedAt: T0 + 65_000,
        answered: true,
        analyzed: false,
        scores: {},
        answerSummary: "",
        gap: "",
        betterAnswer: "",
        suggested: "",
        poorTranscript: true,
      },
    ],
    transcriptIncomplete: false,
  };
}
