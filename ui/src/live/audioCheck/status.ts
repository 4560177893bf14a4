// Pure rules behind the pre-start rows: device names, meter width, profile and time status.
import type { ProfileFields } from "../../services/settings";
import type { AccountStatus, RowStatus, SourceCheck } from "./types";

export const SHORT_BALANCE_SECONDS = 1800;

export function sourceRowStatus(check: SourceCheck): RowStatus {
  switch (check) {
    case "passed":
      return "ok";
    case "failed":
      return "bad";
    case "testing":
      return "busy";
    default:
      return "todo";
  }
}

/** The device name of a source from lines like "remote: Speakers (48000Hz, 2ch)". */
export function deviceNameFor(devices: readonly string[], prefix: "remote" | "self"): string | null {
  const line = devices.find((d) => d.startsWith(prefix + ":"));
  if (line === undefined) return null;
  const name = line
    .replace(/^\S+:\s*/, "")
    .replace(/\s*\(\d+\s*Hz[^()]*\)\s*$/, "")
    .trim();
  return name || null;
}

/** Meter width in percent; the square root makes quiet audio visible. */
export function meterPercent(level: number): number {
  return Math.round(Math.min(100, Math.sqrt(Math.max(0, level)) * 300));
}

export interface ProfileCheck {
  status: RowStatus;
  /** Which of the scenario's first two field labels are missing, in order. */
  missing: Array<"resume" | "jobDescription">;
}

export function profileCheck(profile: Pick<ProfileFields, "resume" | "jobDescription">): ProfileCheck {
  const missing: ProfileCheck["missing"] = [];
  if (!profile.resume.trim()) missing.push("resume");
  if (!profile.jobDescription.trim()) missing.push("jobDescription");
  return { status: missing.length === 0 ? "ok" : missing.length === 1 ? "warn" : "todo", missing };
}

export function timeStatus(account: AccountStatus): RowStatus {
  if (account.kind === "setup") return "bad";
  if (account.kind === "restoring") return "busy";
  if (account.kind === "cloud") {
    if (account.balanceSeconds === undefined) return "busy";
    if (account.balanceSeconds <= 0) return "bad";
    if (account.balanceSeconds < SHORT_BALANCE_SECONDS) return "warn";
  }
  return "ok";
}

export function canStart(account: AccountStatus): boolean {
  return timeStatus(account) !== "bad" && account.kind !== "restoring";
}
