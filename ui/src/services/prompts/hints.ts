import { remoteString } from "../remoteConfig/remoteConfig";
import type { LiveScenarioId } from "./scenarios";

export const INTERVIEW_ENGLISH_HINT =
  'Answer in English only. Write placeholders and notes in English too (e.g. [project name], and the sample-experience line "(Sample experience - replace with your own.)"). ' +
  "Keep it plain and spoken, about 60-100 words. Never just one sentence: after the bold line, add 2-4 more sentences with a concrete detail. " +
  "Keep sentences to about 15 words or fewer, mostly starting with 'I' or 'we'. Use everyday words and contractions. " +
  "Don't use fillers like 'Honestly,', 'Yeah, so,', 'actually' or 'you know', and no empty wrap-up. " +
  "Avoid written phrases such as 'I'm drawn to', 'all the way to', 'leverage', 'ensure', 'robust', 'seamless', 'spearheaded', 'passionate about', 'in terms of'.";

export const REPLY_ENGLISH_HINT =
  "The other party is speaking English. Reply only in English, in the same format: a bold first line you can say out loud, then 2-4 bullet points. Do not use any Chinese.";

const INTERVIEW_LANGUAGE_LINE =
  "The question is in English. Write the whole answer in English, including the first line. The Chinese examples above only show the style; never answer in Chinese.";

/** The hint added after an English question (the interview's may be replaced remotely). */
export function englishHint(mode: LiveScenarioId): string {
  return mode === "interview" ? remoteString("interview.englishHint", INTERVIEW_ENGLISH_HINT) : REPLY_ENGLISH_HINT;
}

/** The system prompt's language section for an English question. */
export function languageBlock(mode: LiveScenarioId): string {
  return "[LANGUAGE]\n" + (mode === "interview" ? INTERVIEW_LANGUAGE_LINE : englishHint(mode));
}

export type QuestionCategory = "intro" | "askBack" | "salary" | "behavioral" | "selfAssess" | "motivation" | "technical" | "general";

type Matcher = string | RegExp;

// Order matters: the first category with a match wins (behavioral before motivation, so a story
// about one's manager is still a story; the whole word "why" before the technical words).
const CATEGORY_MATCHERS: [QuestionCategory, Matcher[]][] = [
  [
    "intro",
    [
      "tell me about yourself",
      "introduce yourself",
      "description of yourself",
      "walk me through your resume",
      "walk me through your background",
      "walk me through your cv",
      "自我介绍",
      "介绍一下你自己",
      "介绍下自己",
      "介绍下你自己",
    ],
  ],
  [
    "askBack",
    [
      "question for me",
      "question for us",
      "questions for me",
      "questions for us",
      "any questions",
      /anything(?: you'd| you)?(?: like to| want to)? ask/,
      "有什么问",
      "有什么想问",
      "有什么要问",
      "想问我们",
      "想问我",
    ],
  ],
  ["salary", ["salary", "compensation", "pay expectation", "薪资", "薪水", "期望薪", "待遇", "工资"]],
  [
    "behavioral",
    [
      "tell me about a time",
      "give an example",
      "give me an example",
      "an example of",
      "describe a time",
      "describe a situation",
      "a time when",
      "have you ever had",
      "have you ever dealt",
      "have you ever faced",
      "have you ever handled",
      "讲一个",
      "举个例子",
      "举一个例子",
      "经历",
      "遇到过",
    ],
  ],
  [
    "selfAssess",
    [
      "strength",
      "weakness",
      "improvement area",
      "find difficult",
      "biggest challenge",
      "biggest mistake",
      "优点",
      "缺点",
      "优势",
      "不足",
      "短板",
      "难点",
    ],
  ],
  [
    "motivation",
    [
      /\bwhy\b/,
      "ideal manager",
      "ideal boss",
      "ideal job",
      "ideal team",
      "ideal role",
      "important to you",
      "motivat",
      "career goal",
      "career plan",
      "five years",
      "5 years",
      "what do you value",
      "what do you like",
      "what do you enjoy",
      "your boss",
      "your manager",
      "frustrat",
      "work style",
      "prefer",
      "hire you",
      "为什么",
      "离职",
      "理想",
      "看重",
      "规划",
      "动力",
      "上级",
      "领导",
      "喜欢",
    ],
  ],
  [
    "technical",
    [
      "how does",
      "how do",
      "how did",
      "how would",
      "how to",
      "test",
      "what is",
      "what's the difference",
      "difference between",
      "explain",
      "design",
      "implement",
      "debug",
      "optimise",
      "optimize",
      "原理",
      "区别",
      "怎么实现",
      "如何",
      "设计",
      "解释",
      "是什么",
      "优化",
    ],
  ],
];

export function questionCategory(question: string): QuestionCategory {
  const text = question.toLowerCase();
  for (const [category, matchers] of CATEGORY_MATCHERS) {
    if (matchers.some((m) => (typeof m === "string" ? text.includes(m) : m.test(text)))) return category;
  }
  return "general";
}

const FORMAT_HINTS: Record<QuestionCategory, { zh: string; en: string }> = {
  intro: {
    zh: "本题格式：自我介绍，按 现在 → 过去 → 为什么是这个岗位 的顺序讲。第一句加粗，然后是一段 4～6 个短句的连贯口语。不要列要点。",
    en: "Format for this one: a self-introduction, present → past → why this role. Bold opening sentence, then one connected spoken paragraph of 4-6 short sentences. No bullet list.",
  },
  askBack: {
    zh: '本题格式：先用加粗的一句话引出，然后 2～3 行"- "，每行是一个你真的会说出口的自然问题。不要加粗关键词。',
    en: "Format for this one: a bold one-line lead-in, then 2-3 '- ' lines, each a natural question you'd actually ask out loud. No bold keywords.",
  },
  salary: {
    zh: "本题格式：2～3 句轻松、得体的话，写成一个短段落。不要列要点，不要收尾句。",
    en: "Format for this one: 2-3 relaxed, tactful sentences as one short paragraph. No bullet list, no wrap-up line.",
  },
  behavioral: {
    zh: '本题格式：讲一个故事。先用加粗的一句话概括，再用第一人称把 STAR 的经过写成一段连贯的话（最多两段），不要列要点，最后说出你的收获。只用档案或知识库里写到的经历；没有合适的经历时，不要编造事件、人物、对话或数字，用 [项目]、[结果] 这样的占位符，并在最后单独一行写"（示例经历，换成你的真实经历）"。',
    en: 'Format for this one: tell a story. A bold one-sentence summary, then the STAR story as one connected first-person paragraph (two at most), no bullet list, ending with what you took away. Only use experiences written in the profile or knowledge; if none fits, don\'t invent events, people, conversations or numbers: use placeholders like [project] and [result], and add a separate last line "(Sample experience - replace with your own.)"',
  },
  selfAssess: {
    zh: "本题格式：第一句加粗，然后一个短段落（2～4 句），带一个档案里的具体例子。不要列要点。只用档案或知识库里写到的例子，不要编造。",
    en: "Format for this one: bold opening sentence, then one short paragraph (2-4 sentences) with one concrete example from the profile. No bullet list. Only use examples written in the profile or knowledge; don't invent any.",
  },
  motivation: {
    zh: "本题格式：像聊天一样回答。第一句加粗，然后 2～3 句口语，写成一段。不要列要点，不要收尾句。",
    en: "Format for this one: answer like a conversation. Bold opening sentence, then 2-3 spoken sentences as one paragraph. No bullet list, no wrap-up line.",
  },
  technical: {
    zh: "本题格式：第一句加粗给出结论，然后 3～5 句连贯的口语，讲原理、步骤或取舍。不要列要点；在句子里把 2～4 个关键词加粗。",
    en: "Format for this one: bold one-sentence conclusion, then 3-5 connected spoken sentences on how it works, the steps or the trade-offs. No bullet list; bold the 2-4 key terms inside the sentences.",
  },
  general: {
    zh: "本题格式：第一句加粗直接回答，然后 2～4 句连贯的话，带一个档案或知识库里的具体细节。绝不只有一句；不要列要点。",
    en: "Format for this one: a bold one-sentence answer, then 2-4 connected sentences with one concrete detail from the profile or knowledge. Never just one sentence; no bullets.",
  },
};

export function formatHint(category: QuestionCategory, english: boolean): string {
  return FORMAT_HINTS[category][english ? "en" : "zh"];
}

const OPENING_VARIANTS = [
  { zh: "开头直接说答案，不加引导语。", en: "Start straight with the answer, no lead-in." },
  {
    zh: "开头先用半句话提一下自己的经历，再给答案；不要加「说实话」「其实」这类口头禅。",
    en: "Open with a quick half-sentence from your own experience, then the answer; no filler like 'Honestly' or 'Yeah, so'.",
  },
];

/** The opening instruction, alternating with the number of the user's earlier questions. */
export function openingVariant(earlierQuestions: number, english: boolean): string {
  return OPENING_VARIANTS[Math.abs(earlierQuestions) % 2][english ? "en" : "zh"];
}

const PREPARED_HINT = {
  zh: '本题有准备好的回答（[KNOWLEDGE] 里 prepared="true" 的条目）：用它的内容、措辞、故事和数字，但要说成一段连贯的口语，不要列要点，用自然的连接词串起来；第一句要用问题里的关键词接住问题（条目一开头就是细节时，补上这几个词）；不合适的部分去掉；不要加条目里没有的细节、例子或数字，也绝不把不同的故事混在一起。',
  en: "There is a prepared answer for this one (the entry with prepared=\"true\" in [KNOWLEDGE]): use its content, wording, stories and numbers, but say it as one connected spoken paragraph, not a bullet list, with natural connectors. The first line must pick up the question with its key words (add those few words when the entry starts with details). Drop what doesn't fit. Don't add details, examples or numbers that aren't in it, and never mix different stories.",
};

const FIRST_LINE_RULE = {
  zh: "第一句保持原意，不要加「好的」「嗯」「说实话」这类口头禅。",
  en: "Keep its first line; don't add filler like 'Sure.', 'Yeah, so' or 'Honestly'.",
};

/** Used instead of the format hint and opening variant when the knowledge base holds a prepared answer. */
export function preparedAnswerHint(english: boolean): string {
  return PREPARED_HINT[english ? "en" : "zh"];
}

export function preparedFirstLineRule(english: boolean): string {
  return FIRST_LINE_RULE[english ? "en" : "zh"];
}
