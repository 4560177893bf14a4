// Fixed phrase lists that drop small talk and meeting logistics before any model call.

export type PrefilterReason = "too-short" | "chitchat" | "logistics";

const SMALL_TALK = [
  "你好",
  "您好",
  "喂",
  "能听到吗",
  "能听见吗",
  "听得到吗",
  "听得见吗",
  "听到了",
  "听得到",
  "能听到",
  "声音可以吗",
  "看得到吗",
  "看到了吗",
  "稍等",
  "稍等一下",
  "等一下",
  "好的",
  "好",
  "行",
  "可以",
  "嗯",
  "嗯嗯",
  "对",
  "对对",
  "是的",
  "没问题",
  "谢谢",
  "不客气",
  "再见",
  "拜拜",
  "那我们开始吧",
  "我们开始吧",
  "开始吧",
  "ok",
  "okay",
  "hello",
  "hi",
  "yes",
  "yeah",
  "sure",
  "thanks",
  "thank you",
  "can you hear me",
  "can you see my screen",
  "one moment",
  "just a moment",
  "give me a second",
];

const escape = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
// Anchored ("sticky") matchers for each phrase; a blank inside a phrase matches any white space.
const PHRASES = SMALL_TALK.map((p) => new RegExp(p.split(" ").map(escape).join("\\s+"), "iy"));
const AFTER_PHRASE = /[\s,，.。!！?？、~]*/y;

/**
 * Whether the whole text is small-talk phrases, each optionally followed by white space and
 * marks. Walks the positions reachable so far instead of one big regex, which would backtrack
 * exponentially on long runs of repeated short phrases such as 嗯嗯嗯…
 */
function isSmallTalk(text: string): boolean {
  const reachable = new Array<boolean>(text.length + 1).fill(false);
  reachable[0] = true;
  for (let pos = 0; pos < text.length; pos++) {
    if (!reachable[pos]) continue;
    for (const phrase of PHRASES) {
      phrase.lastIndex = pos;
      if (!phrase.test(text)) continue;
      AFTER_PHRASE.lastIndex = phrase.lastIndex;
      AFTER_PHRASE.test(text);
      // Every end between the phrase and the end of its marks is a valid place to stop.
      for (let end = phrase.lastIndex; end <= AFTER_PHRASE.lastIndex; end++) reachable[end] = true;
    }
  }
  return reachable[text.length];
}

const W = (body: string) => `(?<![A-Za-z])(?:${body})(?![A-Za-z])`;
const LOGISTICS: readonly RegExp[] = [
  W(String.raw`(?:un)?(?:share|shared|sharing)\s+(?:(?:your|my|the|entire|whole)\s+)+(?:screen|window|button|option)`),
  W("unshare"),
  W(String.raw`(?:see|seeing)\s+(?:your|my|the)\s+(?:screen|chat|link)`),
  W(String.raw`(?:present|presenter|presenters|presenter's|presenting)\s+(?:list|option|button|rights)`),
  W(String.raw`made\s+you\s+(?:a\s+)?(?:present|presenter)`),
  W(String.raw`(?:out\s+of|leave|rejoin|re-join)\s+(?:the\s+)?meeting`),
  W(String.raw`turn\s+(?:off|on)\s+(?:(?:the|your)\s+)?(?:video|camera|mic|microphone)`),
  W(String.raw`mute|unmute|can\s+you\s+hear\s+(?:me|us)|voice\s+is\s+(?:very\s+)?(?:feeble|low|not\s+(?:very\s+)?audible)`),
  W(String.raw`link\s+in\s+the\s+chat|drop\s+you\s+the\s+link`),
].map((source) => new RegExp(source, "i"));
const LOGISTICS_ZH = [
  "共享屏幕",
  "共享一下屏幕",
  "屏幕共享",
  "看不到屏幕",
  "看不到你的屏幕",
  "重新进会议",
  "重新加入会议",
  "打开摄像头",
  "关掉摄像头",
  "静音",
];
const LOGISTICS_MAX_WORDS = 40;

/** Why a turn is dropped without a model call, or null when it goes on. */
export function prefilter(rawText: string): PrefilterReason | null {
  const text = rawText.trim();
  const hasQuestionMark = /[?？]/.test(text);
  if (Array.from(text.replace(/[\s\p{P}]/gu, "")).length < 4 && !hasQuestionMark) return "too-short";
  if (isSmallTalk(text)) return "chitchat";
  const words = text.split(/\s+/).filter(Boolean).length;
  if (words <= LOGISTICS_MAX_WORDS) {
    if (LOGISTICS.some((re) => re.test(text)) || LOGISTICS_ZH.some((p) => text.includes(p))) return "logistics";
  }
  return null;
}
