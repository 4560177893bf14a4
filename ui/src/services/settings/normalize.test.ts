import { describe, expect, it } from "vitest";
import { normalizeSettings, newProfile } from "./normalize";
import { validateApiKey } from "./validateApiKey";
import { setUiLanguage } from "../../base/i18n";

const profile = (id: unknown, extra: Record<string, unknown> = {}) => ({ id, name: `n-${String(id)}`, ...extra });
const range = (n: number, f: (i: number) => unknown) => Array.from({ length: n }, (_, i) => f(i));

describe("normalizeSettings", () => {
  it.each<[string, Record<string, unknown>, (s: ReturnType<typeof normalizeSettings>) => unknown, unknown]>([
    ["a model DeepSeek does not list", { provider: "deepseek", model: "gpt-4" }, (s) => s.model, "deepseek-chat"],
    ["an unknown provider", { provider: "acme", model: "deepseek-chat" }, (s) => [s.provider, s.model], ["zorv", "zorv-answer"]],
    ["hudOpacity 0.1", { hudOpacity: 0.1 }, (s) => s.hudOpacity, 0.4],
    ["hudOpacity 3", { hudOpacity: 3 }, (s) => s.hudOpacity, 1],
    ["hudOpacity as text", { hudOpacity: "0.5" }, (s) => s.hudOpacity, 1],
    ["hudOpacity NaN", { hudOpacity: Number.NaN }, (s) => s.hudOpacity, 1],
    ["hudFontScale 3", { hudFontScale: 3 }, (s) => s.hudFontScale, 1],
    ["recordSelf without a consent time", { recordSelf: true }, (s) => s.recordSelf, false],
    [
      "recordSelf with a consent time",
      { recordSelf: true, recordSelfConsentAt: 5 },
      (s) => [s.recordSelf, s.recordSelfConsentAt],
      [true, 5],
    ],
    ["mode general", { mode: "general" }, (s) => s.mode, "interview"],
    ["mode meeting", { mode: "meeting" }, (s) => s.mode, "meeting"],
    ["whisperLanguage fr", { whisperLanguage: "fr" }, (s) => s.whisperLanguage, "zh"],
    ["bilingualQuestions as text", { bilingualQuestions: "true" }, (s) => s.bilingualQuestions, false],
    ["25 profiles", { profiles: range(25, (i) => profile(`p${i}`)) }, (s) => [s.profiles.length, s.profiles[19].id], [20, "p19"]],
    [
      "a repeated id and entries without an id",
      { profiles: [profile(""), profile(7), profile("a", { resume: "first" }), profile("a", { resume: "second" })] },
      (s) => s.profiles.map((p) => [p.id, p.resume]),
      [["a", "first"]],
    ],
    ["an active id that matches none", { profiles: [profile("x"), profile("y")], activeProfileId: "z" }, (s) => s.activeProfileId, "x"],
    ["a 7000-character resume", { profiles: [profile("a", { resume: "r".repeat(7000) })] }, (s) => s.profiles[0].resume.length, 6000],
    ["a 40-character name", { profiles: [profile("a", { name: "n".repeat(40) })] }, (s) => s.profiles[0].name.length, 30],
    ["a non-text field", { profiles: [profile("a", { projectNotes: 12 })] }, (s) => s.profiles[0].projectNotes, ""],
    [
      "60 knowledge ids with repeats and blanks",
      { profiles: [profile("a", { knowledgeBaseIds: ["", "k0", 3, "k0", ...range(60, (i) => `k${i}`)] })] },
      (s) => [s.profiles[0].knowledgeBaseIds.length, s.profiles[0].knowledgeBaseIds[0], s.profiles[0].knowledgeBaseIds[49]],
      [50, "k0", "k49"],
    ],
    [
      "no profile list but an old profile object",
      { profile: { resume: "old cv", knowledgeBaseIds: ["kb"] } },
      (s) => [s.profiles, s.activeProfileId, s.profile.resume],
      [
        [{ id: "default", name: "", resume: "old cv", jobDescription: "", projectNotes: "", knowledgeBaseIds: ["kb"] }],
        "default",
        "old cv",
      ],
    ],
    [
      "a stale profile copy",
      { profiles: [profile("a", { resume: "A" }), profile("b", { resume: "B" })], activeProfileId: "b", profile: { resume: "stale" } },
      (s) => s.profile.resume,
      "B",
    ],
  ])("%s", (_name, stored, pick, expected) => {
    expect(pick(normalizeSettings(stored))).toEqual(expected);
  });

  it("gives the defaults for anything that is not an object", () => {
    for (const stored of [null, "x", 3, []]) expect(normalizeSettings(stored).provider).toBe("zorv");
  });

  it("starts a new profile from the current résumé and knowledge only", () => {
    const p = newProfile({ resume: "cv", jobDescription: "jd", projectNotes: "pn", knowledgeBaseIds: ["k"] }, "x".repeat(35));
    expect(p).toMatchObject({ name: "x".repeat(30), resume: "cv", jobDescription: "", projectNotes: "", knowledgeBaseIds: ["k"] });
    expect(p.id).toMatch(/^p-[0-9a-z]+-[0-9a-z]{4}$/);
  });
});

describe("validateApiKey", () => {
  it.each([
    ["", true, ""],
    ["   \n", true, ""],
    [" sk-abcdefghijklmnop\n", true, ""],
    ["sk-abc", false, "API 密钥太短，请检查是否复制完整"],
    ["k".repeat(257), false, "API 密钥太长（最多 256 个字符）"],
    ["sk-abcdefgh ijklmnop", false, "API 密钥包含空格或非法字符"],
    ["sk-abcdefghijklmnop密", false, "API 密钥包含空格或非法字符"],
  ])("%j", (key, valid, message) => {
    setUiLanguage("zh");
    const result = validateApiKey(key);
    expect(result.valid).toBe(valid);
    expect(result.valid ? "" : result.message).toBe(message);
  });
});
