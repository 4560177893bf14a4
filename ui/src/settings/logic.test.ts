import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { installFakeShell, type FakeShell } from "../services/settings/fakeShell.testutil";
import type { Profile } from "../services/settings";
import { hasKey, secretChanges, shortLabel, type KeyState } from "./keys";
import { addProfile, canAddProfile, canDeleteProfile, deleteActiveProfile } from "./profiles";
import { importResumeFile, defaultImportDeps } from "./importResume";

const VALID = "sk-abcdefghijklmnop";
const keys = (over: Partial<KeyState>): KeyState => ({ configured: {}, typed: {}, deleted: new Set(), ...over });

beforeEach(() => setUiLanguage("zh"));

describe("key rows", () => {
  it("shortens labels at the first bracket", () => {
    expect(shortLabel("Groq（语音转写、问题判断）")).toBe("Groq");
    expect(shortLabel("OpenAI (transcription)")).toBe("OpenAI");
  });

  it.each([
    ["typed, not saved", keys({ typed: { groq: VALID } }), true],
    ["blank typed", keys({ typed: { groq: "   " } }), false],
    ["held", keys({ configured: { groq: true } }), true],
    ["held but marked for deletion", keys({ configured: { groq: true }, deleted: new Set(["groq"]) }), false],
  ])("has key: %s", (_, state, expected) => {
    expect(hasKey("groq", state)).toBe(expected);
  });

  it("takes the cloud's presence from the sign-in only", () => {
    expect(hasKey("zorv", keys({ configured: { zorv: true } }))).toBe(true);
    expect(hasKey("zorv", keys({ typed: { zorv: VALID } as never }))).toBe(false);
  });

  it.each([
    ["a 15-character key", "sk-abcdefghijkl", "Groq（语音转写、问题判断）：API 密钥太短，请检查是否复制完整"],
    ["a key with an inner blank", "sk-abcdefgh ijklmnop", "Groq（语音转写、问题判断）：API 密钥包含空格或非法字符"],
  ])("refuses %s with the row label", (_, key, message) => {
    expect(secretChanges(keys({ typed: { deepseek: VALID, groq: key } }))).toEqual({ error: message });
  });

  it("sends trimmed typed keys and deletions as empty values, nothing else", () => {
    const state = keys({
      configured: { deepseek: true, openai: true },
      typed: { groq: `  ${VALID} ` },
      deleted: new Set(["openai"]),
    });
    expect(secretChanges(state)).toEqual({ secrets: { groq: VALID, openai: "" } });
  });

  it("uses the English separator in the English UI", () => {
    setUiLanguage("en");
    expect(secretChanges(keys({ typed: { openai: "short" } }))).toEqual({
      error: "OpenAI (transcription): API key is too short; check that you copied all of it",
    });
  });
});

const profile = (id: string, resume = ""): Profile => ({
  id,
  name: id,
  resume,
  jobDescription: "jd",
  projectNotes: "notes",
  knowledgeBaseIds: ["kb1"],
});

describe("profiles", () => {
  it("creates a profile from the active one's résumé and libraries and makes it active", () => {
    const next = addProfile({ profiles: [profile("a"), profile("b", "my cv")], activeProfileId: "b" });
    const created = next.profiles[2];
    expect(next.activeProfileId).toBe(created.id);
    expect(created).toMatchObject({ name: "新档案 3", resume: "my cv", jobDescription: "", projectNotes: "", knowledgeBaseIds: ["kb1"] });
  });

  it("stops at 20 profiles and keeps the last one", () => {
    const twenty = { profiles: Array.from({ length: 20 }, (_, i) => profile("p" + i)), activeProfileId: "p0" };
    expect(canAddProfile(twenty)).toBe(false);
    expect(addProfile(twenty)).toBe(twenty);
    const one = { profiles: [profile("a")], activeProfileId: "a" };
    expect(canDeleteProfile(one)).toBe(false);
    expect(deleteActiveProfile(one)).toBe(one);
  });

  it("deleting the active profile selects the first remaining", () => {
    const next = deleteActiveProfile({ profiles: [profile("a"), profile("b"), profile("c")], activeProfileId: "a" });
    expect(next).toEqual({ profiles: [profile("b"), profile("c")], activeProfileId: "b" });
  });
});

describe("résumé import", () => {
  let shell: FakeShell | undefined;
  afterEach(() => shell?.uninstall());

  const outsideShell = { ...defaultImportDeps, inShell: () => false };

  it("keeps 6000 characters of a longer text file and says so", async () => {
    const file = new File(["  " + "字".repeat(9000) + "\n"], "CV.MD");
    const result = await importResumeFile(file, outsideShell);
    expect(result).toEqual({
      ok: true,
      resume: "字".repeat(6000),
      message: "已导入，超过 6000 字的部分已截掉，可以删减后再保存",
    });
  });

  it.each([
    ["a PDF outside the desktop shell", new File(["%PDF"], "cv.pdf"), "PDF / Word 只能在桌面应用中导入"],
    ["a blank text file", new File([" \n\t"], "cv.txt"), "文件是空的"],
  ])("fails for %s", async (_, file, message) => {
    expect(await importResumeFile(file, outsideShell)).toEqual({ ok: false, message });
  });

  it("sends a Word file's bytes as standard base64 to the native extractor", async () => {
    shell = installFakeShell();
    const seen: Record<string, unknown>[] = [];
    window.__ZORV__!.invoke = async (cmd: string, args: Record<string, unknown> = {}) => {
      seen.push({ cmd, ...args });
      return "  Ada Lovelace, engineer ";
    };
    const result = await importResumeFile(new File([new Uint8Array([0, 1, 2, 250, 255])], "cv.docx"));
    expect(seen).toEqual([{ cmd: "extract_document_text", name: "cv.docx", dataB64: "AAEC+v8=" }]);
    expect(result).toEqual({ ok: true, resume: "Ada Lovelace, engineer", message: "已导入「cv.docx」，请检查后保存" });
  });

  it("shows a native failure in English on an English page", async () => {
    setUiLanguage("en");
    shell = installFakeShell();
    shell.failWhen((cmd) => cmd === "extract_document_text", "文件里没有可以读取的文字（可能是扫描件或图片）");
    expect(await importResumeFile(new File(["x"], "scan.pdf"))).toEqual({
      ok: false,
      message: "No readable text in the file (it may be a scan or an image)",
    });
  });
});
