// Cleaning of one transcript: Whisper invents stock phrases over silence, echoes its own prompt
// and garbles a few technical terms in predictable ways.

export interface CleanLog {
  debug(message: string, data?: unknown): void;
}

const HALLUCINATIONS: readonly RegExp[] = [
  /^thank\s+you(?:\s+(?:so|very)\s+much)?(?:\s+for\s+watching)?[.!]*$/i,
  /^thanks\s+for\s+watching[.!]*$/i,
  /^please\s+subscribe/i,
  /^(?:you|bye|okay)[.!]*$/i,
  /^谢谢(?:大家)?(?:观看|收看|收听)?[。！!]*$/,
  /字幕(?:由|提供|志愿者|制作)/,
  /请不吝点赞|订阅.*(?:频道|转发)|点赞.*订阅/,
  /^(?:以下是普通话的句子|使用简体中文|可能出现的词)/,
  /^[.。,，!！?？\s]*$/,
];

const NOISE_WORD =
  /(?<=^|[\s.,?!:;-])(?:Termsson|Termsak|Terminx|Termin|Termon|Terms|Termx|Term|Terech)(?![\p{L}\p{N}_])(?!\s+(?:(?:of|and)(?![\p{L}\p{N}])|&))[,.:-]?/gu;

/** Leftovers of the decoding prompt and stray words Whisper adds from it. */
function removeEchoes(text: string): string {
  return text
    .replace(/\s*[,，]?\s*使用简[体单]中?文?(?=\s*(?:[?？。.!！]|$))/g, "")
    .replace(/^technical interview[.:,]?\s*(?:terms?:\s*)?/i, "")
    .replace(/^terms:\s*/i, "")
    .replace(NOISE_WORD, "")
    .replace(/\s{2,}/g, " ")
    .replace(/^[\s,，]+/, "");
}

const HALF_OR_FULL_ALNUM = "A-Za-z0-9Ａ-Ｚａ-ｚ０-９";
const LONE_FULL_WIDTH = new RegExp(`(?<![${HALF_OR_FULL_ALNUM}])[Ａ-Ｚａ-ｚ０-９](?![${HALF_OR_FULL_ALNUM}])`, "g");

const CACHE_TERMS =
  "stampede|misses|miss|hits|hit|invalidation|eviction|layer|aside|penetration|breakdown|avalanche|warming|keys|key|line|coherence|consistency";

const CORRECTIONS: ReadonlyArray<[RegExp, string]> = [
  [/(?<![秘机保严亲精紧稠茂细加解私绝周])密等/g, "幂等"],
  [/[融溶]断/g, "熔断"],
  [/限留/g, "限流"],
  [/机穿/g, "击穿"],
  [/现成(不?)安全/g, "线程$1安全"],
  [/缓存[传串]透/g, "缓存穿透"],
  [/分布试/g, "分布式"],
  [/分酷分表|分库分标/g, "分库分表"],
  [new RegExp(`(?<![A-Za-z])cash(?=[ -](?:${CACHE_TERMS})(?![A-Za-z]))`, "gi"), "cache"],
  [/(?<![A-Za-z])(?:kapp|kap|capp|cap|cat)(?:'s)? theorem(?![A-Za-z])/gi, "CAP theorem"],
];

/** The cleaned text, possibly empty. */
export function cleanTranscription(raw: string, log?: CleanLog): string {
  const text = raw.trim();
  if (!/\p{L}/u.test(text)) return "";
  if (HALLUCINATIONS.some((pattern) => pattern.test(text))) {
    log?.debug("Dropped hallucination", { text });
    return "";
  }
  let out = removeEchoes(text).replace(LONE_FULL_WIDTH, "");
  for (const [pattern, replacement] of CORRECTIONS) out = out.replace(pattern, replacement);
  return out;
}
