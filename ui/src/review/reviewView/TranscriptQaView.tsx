import { TranslationLine } from "../../answers/answerView";
import { formatOffset, pairQuestionsWithAnswers, type Conversation } from "../../history";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { SaveToLibraryControl } from "./SaveToLibraryControl";

export function TranscriptQaView({ conversation }: { conversation: Conversation }) {
  useUiLanguage();
  const transcript = conversation.transcript ?? [];
  const pairs = pairQuestionsWithAnswers(transcript, conversation.questionLog ?? []);
  const origin = transcript.length > 0 ? Math.min(...transcript.map((e) => e.tsStart)) : 0;
  if (pairs.length === 0) {
    return (
      <p data-testid="qa-empty" className="text-sm text-neutral-500">
        {bilingual_text("这场面试没有记录到问题。", "No questions were recorded in this interview.")}
      </p>
    );
  }
  return (
    <div data-testid="qa-view" className="space-y-3 text-sm">
      {pairs.map((pair, i) => {
        const entries = [...pair.answer, ...pair.followUps].sort((a, b) => a.tsStart - b.tsStart);
        const mine = pair.answer.filter((e) => e.source === "self").map((e) => e.text);
        return (
          <div key={pair.question.turnId} data-testid="qa-card" className="rounded border border-gray-500/30 p-3">
            <div className="flex gap-2 text-xs text-neutral-500">
              <span className="font-semibold">Q{i + 1}</span>
              <span>{formatOffset(pair.question.committedAt, origin)}</span>
            </div>
            <p className="font-medium">{pair.question.question}</p>
            <TranslationLine text={pair.question.question} />
            {entries.length === 0 ? (
              <p className="mt-1 text-neutral-500">{bilingual_text("没有录到回答", "No answer recorded")}</p>
            ) : (
              <ul className="mt-1 space-y-1">
                {entries.map((e, j) => (
                  <li key={j}>
                    <span className="text-xs text-neutral-500">
                      {e.source === "self" ? bilingual_text("我", "Me") : bilingual_text("面试官", "Interviewer")}{" "}
                      {formatOffset(e.tsStart, origin)}
                    </span>{" "}
                    {e.text}
                  </li>
                ))}
              </ul>
            )}
            {mine.length > 0 && <SaveToLibraryControl question={pair.question.question} answer={mine.join(" ")} source="transcript" />}
          </div>
        );
      })}
    </div>
  );
}
