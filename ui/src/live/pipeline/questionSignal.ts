// A last look for an explicit question when the classifier said "not a question".

export interface QuestionSignal {
  strength: "strong" | "weak";
  /** The last sentence, which becomes the question. */
  sentence: string;
}

const SENTENCE = /[^.?!。？！]+[.?!。？！]*|[.?!。？！]+/g;

function lastSentence(text: string): string | undefined {
  const pieces = (text.match(SENTENCE) ?? []).map((s) => s.trim()).filter((s) => /[^\s\p{P}]/u.test(s));
  return pieces.at(-1);
}

const ANNOUNCE_EN =
  /(?<![A-Za-z])(?:my|the|our|your)\s+(?:very\s+)?(?:first|next|last|final|second|third|fourth|fifth|opening)\s+question(?:\s+for\s+you)?\s+(?:is|would\s+be)[,:]?\s+(?!(?:almost|usually|always|often|probably|going|about|that|the\s+same)(?![A-Za-z]))\S/i;
const ANNOUNCE_ZH = /(?:第[一二三四五六七八九十\d]+个|下一个|最后一个|接下来的?)问题[是呢]?[,，:：]?\s*\S/;

const LEAD_INS_EN = String.raw`(?:(?:so|and|now|okay|ok|alright|all\s+right|great|well|next|first|then|um|uh|er)(?:,\s*|\s+))*`;
const REQUEST_EN = new RegExp(
  String.raw`^${LEAD_INS_EN}(?:please\s+)?(?:tell\s+(?:me|us)|(?:walk|talk)\s+(?:me|us)\s+through|describe|explain|give\s+(?:me|us)\s+an\s+example|share\s+(?:(?:an|a)\s+)?(?:example|time|story)|introduce\s+yourself)(?![A-Za-z])`,
  "i",
);
const REQUEST_ZH =
  /^(?:那么|那|好的|好|嗯|接下来|下面|首先|然后)?[,，\s]*(?:请你|请|麻烦你|麻烦|你)?先?(?:讲讲|说说|谈谈|聊聊|讲一下|说一下|谈一下|介绍一下|描述一下|解释一下|分享一下|举个例子|举一个|讲一个|说一个|分享一个|做个自我介绍|做一下自我介绍|自我介绍一下)/;

const WEAK_LEAD_INS = String.raw`(?:(?:so|and|now|okay|ok|then|um|uh|er)(?:,\s*|\s+))*`;
const WEAK_EN = new RegExp(
  String.raw`^${WEAK_LEAD_INS}(?:what|why|how|which|when|where|who|can|could|would|will|do|does|did|are|is|have|has)(?![A-Za-z])`,
  "i",
);

const wordCount = (s: string) => s.split(/\s+/).filter(Boolean).length;

export function questionSignal(text: string): QuestionSignal | null {
  const sentence = lastSentence(text);
  if (!sentence) return null;
  if (ANNOUNCE_EN.test(sentence) || ANNOUNCE_ZH.test(sentence)) return { strength: "strong", sentence };
  if ((REQUEST_EN.test(sentence) && wordCount(sentence) <= 30) || REQUEST_ZH.test(sentence)) {
    return { strength: "strong", sentence };
  }
  if (/[?？]$/.test(sentence) && WEAK_EN.test(sentence) && wordCount(sentence) >= 3) return { strength: "weak", sentence };
  if (/[\u4e00-\u9fff]/.test(sentence) && /[？?吗呢][。.]?$/.test(sentence) && Array.from(sentence).length >= 6) {
    return { strength: "weak", sentence };
  }
  return null;
}
