// How finished a turn sounds, and how long to wait in silence before committing it.

const QUESTION_END = /[?？吗呢么嘛](?:\s*[。.!！])?$/;

const CONTINUATION_ZH =
  /(?:然后|就是|那个|这个|比如|比方说|所以|还有|而且|或者|以及|因为|但是|不过|另外|嗯|呃|啊|额|[,，、：:])\s*[。.]?\s*$/;
const CONTINUATION_EN = /(?<![A-Za-z])(?:and|so|but|or|because|like|um+|uh+|er|the|a|an|of|to)[,.]?\s*[。.]?\s*$/i;

const QUESTION_WORDS_ZH = [
  "为什么",
  "为啥",
  "怎么",
  "怎样",
  "如何",
  "什么",
  "哪些",
  "哪个",
  "哪里",
  "多少",
  "是否",
  "有没有",
  "能不能",
  "可不可以",
  "会不会",
  "讲讲",
  "说说",
  "谈谈",
  "聊聊",
  "介绍一下",
  "说一下",
  "讲一下",
  "解释一下",
  "描述一下",
  "举个例子",
  "区别",
  "优缺点",
];
const QUESTION_WORDS_EN =
  /(?<![A-Za-z])(?:what|why|how|which|when|where|who|could\s+you|can\s+you|would\s+you|tell\s+me|explain|describe|walk\s+me\s+through)(?![A-Za-z])/i;

/** 0 (empty) .. 0.9 (clearly a finished question). */
export function completenessScore(rawText: string): number {
  const text = rawText.trim();
  if (!text) return 0;
  if (QUESTION_END.test(text)) return 0.9;
  if (CONTINUATION_ZH.test(text) || CONTINUATION_EN.test(text)) return 0.2;
  if (QUESTION_WORDS_ZH.some((w) => text.includes(w)) || QUESTION_WORDS_EN.test(text)) return 0.65;
  return 0.4;
}

/** Silence to wait before committing a turn with this score. */
export function commitWaitMs(score: number): number {
  if (score >= 0.8) return 500;
  if (score >= 0.5) return 800;
  if (score < 0.3) return 2000;
  return 1200;
}
