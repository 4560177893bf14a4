import type { Conversation } from "..";
import { RUBRIC, scoreBand, type DimensionKey } from "../../review/rubric";

export function record(id: string, extra: Partial<Conversation> = {}): Conversation {
  return { id, title: id, mode: "general", messages: [], createdAt: 0, updatedAt: 0, ...extra };
}

export interface ScoredOptions {
  dims?: Partial<Record<DimensionKey, number>>;
  mainIssue?: string;
  alsoNoting?: string[];
  rubric?: string;
}

/** An interview record carrying a scored review; dimensions not given are left out of the report. */
export function scored(id: string, at: number, overall: number, options: ScoredOptions = {}): Conversation {
  const dimensions = RUBRIC.filter((d) => options.dims?.[d.key] !== undefined).map((d) => ({
    key: d.key,
    label: d.zh,
    max: d.max,
    score: options.dims![d.key],
    note: "",
    evidence: [],
    evidenceInsufficient: false,
  }));
  return record(id, {
    mode: "interview",
    createdAt: at,
    updatedAt: at + 1_800_000,
    review: {
      version: 1,
      kind: "scored",
      rubric: options.rubric ?? "v1",
      overall,
      band: scoreBand(overall),
      dimensions,
      mainIssue: options.mainIssue ? { title: options.mainIssue, evidence: [], impact: "", steps: [] } : null,
      alsoNoting: options.alsoNoting ?? [],
    },
  });
}
