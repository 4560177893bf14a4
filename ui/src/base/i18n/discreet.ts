// Discreet mode replaces interview vocabulary with neutral words, so a glance at the screen does
// not reveal what the program is for. Rules run in order, each on the previous rule's output.

type Rule = [pattern: RegExp, replacement: string | ((match: string) => string)];

// Whole words in the ASCII sense: "AI" inside "OpenAI" is not a word, "AI" beside a Chinese
// character is.
const WORD_START = "(?<![A-Za-z0-9_])";
const WORD_END = "(?![A-Za-z0-9_])";

function word(body: string, flags = "g"): RegExp {
  return new RegExp(`${WORD_START}(?:${body})${WORD_END}`, flags);
}

/** The replacement, with its first letter upper-cased when the matched text starts with a capital. */
function keepCapital(match: string, replacement: string): string {
  const first = match[0];
  const isUpper = first !== first.toLowerCase() && first === first.toUpperCase();
  return isUpper ? replacement[0].toUpperCase() + replacement.slice(1) : replacement;
}

const CHINESE_RULES: Rule[] = [
  [/Zorv AI/g, "Zorv"],
  [/模拟面试/g, "模拟练习"],
  [/实时面试/g, "实时会话"],
  [/面试官/g, "对方"],
  [/求职档案/g, "个人档案"],
  [/候选人/g, "我"],
  [/面试/g, "会话"],
  [/AI 发挥/g, "自动生成"],
  [word("AI"), "助手"],
];

const ENGLISH_RULES: Rule[] = [
  [word("Zorv AI"), "Zorv"],
  [word("AI"), "assistant"],
  [word("mock interviews?", "gi"), (m) => keepCapital(m, m.endsWith("s") ? "practice sessions" : "practice session")],
  [word("live interview", "gi"), (m) => keepCapital(m, "live session")],
  [word("interviewers?", "gi"), (m) => keepCapital(m, m.endsWith("s") ? "speakers" : "speaker")],
  [word("interview(?:s|ing)?", "gi"), (m) => keepCapital(m, /s$/i.test(m) ? "sessions" : "session")],
  [word("job profile", "gi"), (m) => keepCapital(m, "profile")],
];

const HAS_CJK = /[\u4e00-\u9fff]/;
const SENTENCE_START_ASSISTANT = new RegExp(`(^|[.!?]\\s+)assistant${WORD_END}`, "g");

export function discreetRewrite(text: string): string {
  const rules = HAS_CJK.test(text) ? CHINESE_RULES : ENGLISH_RULES;
  let out = text;
  for (const [pattern, replacement] of rules) {
    out = typeof replacement === "string" ? out.replace(pattern, replacement) : out.replace(pattern, replacement);
  }
  return out.replace(SENTENCE_START_ASSISTANT, "$1Assistant");
}
