import { describe, expect, it } from "vitest";
import { canStart, deviceNameFor, meterPercent, profileCheck, timeStatus } from "./status";
import type { AccountStatus } from "./types";

describe("deviceNameFor", () => {
  it.each([
    { devices: ["remote: Speakers (48000Hz, 2ch)"], prefix: "remote", name: "Speakers" },
    { devices: ["remote: Speakers (48000Hz, 2ch)", "self: USB Mic (Front) (44100Hz, 1ch)"], prefix: "self", name: "USB Mic (Front)" },
    { devices: ["remote: Monitor of Built-in (analog) (48000Hz, 2ch)"], prefix: "remote", name: "Monitor of Built-in (analog)" },
    { devices: ["remote: Speakers (Realtek)"], prefix: "remote", name: "Speakers (Realtek)" },
    { devices: ["remoteX: Other (48000Hz, 2ch)", "self: Mic (16000Hz, 1ch)"], prefix: "remote", name: null },
    { devices: [], prefix: "self", name: null },
  ] as const)("$prefix in $devices -> $name", ({ devices, prefix, name }) => {
    expect(deviceNameFor(devices, prefix)).toBe(name);
  });
});

it.each([
  [0, 0],
  [0.01, 30],
  [0.25, 100],
  [0.003, 16],
])("level %f draws a %i %% meter", (level, percent) => {
  expect(meterPercent(level)).toBe(percent);
});

it.each([
  { resume: "cv", jd: "jd", status: "ok", missing: [] },
  { resume: "cv", jd: "  \n", status: "warn", missing: ["jobDescription"] },
  { resume: " ", jd: "jd", status: "warn", missing: ["resume"] },
  { resume: "", jd: "", status: "todo", missing: ["resume", "jobDescription"] },
])("profile $resume/$jd is $status", ({ resume, jd, status, missing }) => {
  expect(profileCheck({ resume, jobDescription: jd })).toEqual({ status, missing });
});

it.each<[AccountStatus, string, boolean]>([
  [{ kind: "setup" }, "bad", false],
  [{ kind: "restoring" }, "busy", false],
  [{ kind: "cloud" }, "busy", true],
  [{ kind: "cloud", balanceSeconds: 0 }, "bad", false],
  [{ kind: "cloud", balanceSeconds: -5 }, "bad", false],
  [{ kind: "cloud", balanceSeconds: 1799 }, "warn", true],
  [{ kind: "cloud", balanceSeconds: 1800 }, "ok", true],
  [{ kind: "byok" }, "ok", true],
])("account %o has time status %s, start enabled %s", (account, status, enabled) => {
  expect(timeStatus(account)).toBe(status);
  expect(canStart(account)).toBe(enabled);
});
