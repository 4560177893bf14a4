import { bilingual_text } from "../../base/i18n";

export type DimensionKey = "addressing" | "specificity" | "depth" | "fit" | "communication";
export type ScoreBand = "fail" | "borderline" | "pass" | "strong-pass";

export interface RubricDimension {
  key: DimensionKey;
  zh: string;
  en: string;
  max: number;
  /** floor(max × 0.6): the most a dimension may score when none of the user's words back it. */
  capWithoutEvidence: number;
}

export interface ScoreBandInfo {
  band: ScoreBand;
  /** The lowest overall score in the band. */
  min: number;
  /** English in both UI languages. */
  label: string;
  zh: string;
  en: string;
}

export const RUBRIC_VERSION = "v1";

const row = (key: DimensionKey, zh: string, en: string, max: number): RubricDimension => ({
  key,
  zh,
  en,
  max,
  capWithoutEvidence: Math.floor(max * 0.6),
});

/** The dimensions in display order; the maxima add up to 100. */
export const RUBRIC: readonly RubricDimension[] = [
  row("addressing", "回应问题", "Question Addressing", 20),
  row("specificity", "具体性与证据", "Specificity & Evidence", 25),
  row("depth", "深度与推理", "Depth & Reasoning", 25),
  row("fit", "岗位匹配", "Role Fit", 20),
  row("communication", "表达", "Communication", 10),
];

export const ScoringRubric = { version: RUBRIC_VERSION, dimensions: RUBRIC } as const;
export type ScoringRubric = typeof ScoringRubric;

/** Lowest band first, the order the views list them in. */
export const SCORE_BANDS: readonly ScoreBandInfo[] = [
  { band: "fail", min: 0, label: "Fail", zh: "明确不通过", en: "A clear no" },
  {
    band: "borderline",
    min: 55,
    label: "Borderline",
    zh: "招聘委员会会犹豫，可能通过也可能不通过",
    en: "The hiring committee would hesitate; could go either way",
  },
  { band: "pass", min: 65, label: "Pass", zh: "进入下一轮，但会被追问保留点", en: "Moves on, but the reservations will be probed" },
  { band: "strong-pass", min: 85, label: "Strong Pass", zh: "毫无疑问进入下一轮", en: "Clearly moves on to the next round" },
];

export function scoreBand(overall: number): ScoreBand {
  if (overall >= 85) return "strong-pass";
  if (overall >= 65) return "pass";
  if (overall >= 55) return "borderline";
  return "fail";
}

export function bandInfo(band: ScoreBand): ScoreBandInfo {
  return SCORE_BANDS.find((b) => b.band === band) ?? SCORE_BANDS[0];
}

/** The band's meaning in the current UI language. */
export function bandMeaning(band: ScoreBand): string {
  const info = bandInfo(band);
  return bilingual_text(info.zh, info.en);
}

/** The dimension's label in the current UI language; an unknown key is shown as itself. */
export function dimensionLabel(key: string): string {
  const dimension = RUBRIC.find((d) => d.key === key);
  return dimension ? bilingual_text(dimension.zh, dimension.en) : key;
}
