// A small tokenizer shared by queries and entries: stemmed English words and Chinese character
// pairs, with the filler words of interview questions removed so they do not count as matches.

const STOP_WORDS = new Set(
  (
    "a an the and or but of to in on at for with by from as is are was were be been being do does did have has had " +
    "i me my we our you your he she it its they them this that these those there here what which who whom how why " +
    "when where can could would should will shall may might must tell about describe explain talk give example please " +
    "let us so if then than also just any some time one ever share walk through think know like really very much more " +
    "most into over experience experiences use used using uses work worked working works identified identify main step " +
    "steps taken take taking address addressing detail details provide"
  ).split(" "),
);

const STOP_CHARS = new Set("的了在是吗呢吧啊呀么你我他她它们这那哪怎什个一下里上中说讲谈请能会要想就都也还和与或及对把被给让从到为");

const STOP_PAIRS = new Set(
  "一下 一个 什么 怎么 如何 你的 我们 你们 讲讲 说说 介绍 是否 有没 没有 的时 时候 请你 能不 不能 可以 一些 这个 那个".split(" "),
);

const SYNONYMS: Record<string, string> = {
  difficult: "hard",
  tough: "hard",
  toughest: "hard",
  challeng: "hard",
  challenge: "hard",
  complex: "hard",
  complicat: "hard",
  architect: "design",
  fix: "solve",
  fixe: "solve",
  resolv: "solve",
  resolve: "solve",
  shortcom: "weak",
  shortcoming: "weak",
  weakness: "weak",
  coach: "mentor",
  disagre: "conflict",
  disagree: "conflict",
  disagreement: "conflict",
  failure: "fail",
  mistake: "fail",
  leav: "leave",
  quit: "leave",
  fw: "firmware",
  upgrad: "update",
  upgrade: "update",
};

const ENDINGS = ["ing", "edly", "ed", "est", "er", "ly"];

export function stem(token: string): string {
  const n = token.length;
  if (n > 5 && token.endsWith("sses")) return token.slice(0, -2);
  if (n > 4 && token.endsWith("ies")) return token.slice(0, -3) + "y";
  if (n > 3 && token.endsWith("s") && !token.endsWith("ss") && !token.endsWith("us")) return token.slice(0, -1);
  const ending = ENDINGS.find((e) => token.endsWith(e));
  return ending && n > ending.length + 2 ? token.slice(0, -ending.length) : token;
}

const LATIN_TOKEN = /[a-z0-9][a-z0-9+#]*/g;
const CJK_RUN = /[\u4e00-\u9fff]+/g;

/** The set of search terms of a text. */
export function textTerms(text: string): Set<string> {
  const lower = text.toLowerCase();
  const terms = new Set<string>();
  for (const [token] of lower.matchAll(LATIN_TOKEN)) {
    if (token.length < 2 || STOP_WORDS.has(token)) continue;
    const stemmed = stem(token);
    terms.add(SYNONYMS[stemmed] ?? stemmed);
  }
  for (const [run] of lower.matchAll(CJK_RUN)) {
    if (run.length === 1) {
      if (!STOP_CHARS.has(run)) terms.add(run);
      continue;
    }
    for (let i = 0; i + 1 < run.length; i++) {
      const pair = run.slice(i, i + 2);
      if (!STOP_PAIRS.has(pair) && !STOP_CHARS.has(pair[0]) && !STOP_CHARS.has(pair[1])) terms.add(pair);
    }
  }
  return terms;
}

export const hasCjk = (text: string): boolean => /[\u4e00-\u9fff]/.test(text);
