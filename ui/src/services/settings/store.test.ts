import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./fakeShell.testutil";

let shell: FakeShell;

beforeEach(() => {
  localStorage.clear();
  shell = installFakeShell({ backendUrl: "http://127.0.0.1:9" }); // a closed port: no real peer
});
afterEach(() => shell.uninstall());

/** The settings modules as at a fresh page start (no open store, empty key cache). */
async function pageStart() {
  vi.resetModules();
  return import("./index");
}

const LEGACY = ".zorv-ai-settings.dat";

function seedLegacy() {
  localStorage.setItem("zorv_ai_provider", "deepseek");
  localStorage.setItem("zorv_ai_whisper_provider", "groq");
  localStorage.setItem("zorv_ai_whisper_language", "en");
  localStorage.setItem("zorv_ai_auto_ask", "false");
  localStorage.setItem("zorv_ai_api_key", "old-plain-key");
  shell.files.set(
    LEGACY,
    new Map<string, unknown>([
      ["zorv_ai_model", "deepseek-reasoner"],
      ["zorv_ai_mode", "general"],
      ["zorv_ai_deepseek_key", "sk-deepseek-legacy-1234"],
      ["zorv_ai_gemini_key", "AIza-legacy-gemini-key"],
      ["zorv_ai_siliconflow_key", "  "],
      ["zorv_ai_whisper_api_key", "gsk_legacy_groq_key_1"],
    ]),
  );
}

const settingsFile = () => shell.files.get("settings.json")!;

describe("legacy migration", () => {
  it("moves keys into the credential store, settings into settings.json, and never runs again", async () => {
    seedLegacy();
    shell.secrets.set("gemini", "AIza-current-gemini-key");
    const page = await pageStart();
    await page.loadSecrets(); // as at start: keys are read before the settings
    const settings = await page.loadSettings();

    expect(settings).toMatchObject({
      provider: "deepseek",
      model: "deepseek-reasoner",
      mode: "interview",
      whisperProvider: "groq",
      whisperLanguage: "en",
      autoAsk: false,
    });
    expect(Object.fromEntries(shell.secrets)).toEqual({
      deepseek: "sk-deepseek-legacy-1234",
      gemini: "AIza-current-gemini-key",
      groq: "gsk_legacy_groq_key_1",
    });
    expect(shell.files.get(LEGACY)!.size).toBe(0);
    expect(settingsFile().get("migratedFromV0")).toBe(true);
    expect(localStorage.length).toBe(0);

    // Legacy data that reappears later is ignored.
    seedLegacy();
    const again = await (await pageStart()).loadSettings();
    expect(again.whisperLanguage).toBe("en");
    expect(shell.files.get(LEGACY)!.size).toBe(6);
    expect(shell.secrets.get("deepseek")).toBe("sk-deepseek-legacy-1234");
  });

  it("keeps the legacy keys and retries at the next start when storing a key fails", async () => {
    seedLegacy();
    shell.failWhen((cmd, args) => cmd === "set_secret" && args.name === "groq", "Keyring write error: locked", 1);
    const first = await (await pageStart()).loadSettings();
    expect(first.provider).toBe("deepseek");
    expect(settingsFile().get("migratedFromV0")).toBeUndefined();
    expect(shell.files.get(LEGACY)!.get("zorv_ai_whisper_api_key")).toBe("gsk_legacy_groq_key_1");
    expect(shell.secrets.has("groq")).toBe(false);

    // The user changes a setting before the next start; the retry must not undo it.
    const page = await pageStart();
    await page.saveSettings({ ...first, autoAsk: true });
    const second = await page.loadSettings();
    expect(second.autoAsk).toBe(true);
    expect(shell.secrets.get("groq")).toBe("gsk_legacy_groq_key_1");
    expect(shell.files.get(LEGACY)!.size).toBe(0);
    expect(settingsFile().get("migratedFromV0")).toBe(true);
  });
});

describe("settings store", () => {
  it("opens settings.json once with autoSave 200 and leaves the writing to the plugin", async () => {
    const page = await pageStart();
    await page.startSettings();
    for (const autoAsk of [false, true, false]) page.updateSettings({ autoAsk });
    await vi.waitFor(() => expect(settingsFile().get("settings")).toMatchObject({ autoAsk: false }));
    const loads = shell.calls.filter((c) => c.cmd === "plugin:store|load" && c.args.path === "settings.json");
    expect(loads).toEqual([{ cmd: "plugin:store|load", args: { path: "settings.json", defaults: {}, autoSave: 200 } }]);
    expect(shell.calls.filter((c) => c.cmd === "plugin:store|set" && c.args.key === "settings").length).toBeGreaterThanOrEqual(3);
    const saves = shell.calls.filter((c) => c.cmd === "plugin:store|save").map((c) => shell.pathOf(c.args.rid));
    expect(saves).not.toContain("settings.json");
  });

  it("lets an edit of the profile reach the active entry of the list", async () => {
    const page = await pageStart();
    await page.startSettings();
    page.updateSettings({
      profiles: [
        { id: "a", name: "A", resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] },
        { id: "b", name: "B", resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] },
      ],
      activeProfileId: "b",
    });
    page.updateSettings({ profile: { resume: "new cv", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] } });
    expect(page.currentSettings().profiles.map((p) => p.resume)).toEqual(["", "new cv"]);
  });

  it("rejects with the shell's message when the store cannot be read, instead of passing off defaults", async () => {
    shell.failWhen((cmd) => cmd === "plugin:store|load", "failed to read store settings.json: Permission denied");
    await expect((await pageStart()).loadSettings()).rejects.toBe("failed to read store settings.json: Permission denied");
  });

  it("uses local storage outside the shell", async () => {
    shell.uninstall();
    const page = await pageStart();
    expect(await page.openSettingsStore()).toBeUndefined();
    await page.saveSettings({ ...(await page.loadSettings()), theme: "dark" });
    expect(JSON.parse(localStorage.getItem("zorv_ai_settings")!).theme).toBe("dark");
    expect((await page.loadSettings()).theme).toBe("dark");
  });

  it.each([
    ["readable storage follows the browser", false, false, "en"],
    ["unreadable storage gives Chinese", false, true, "zh"],
    ["a first start in the shell follows the browser and stores it", true, false, "en"],
  ])("with no stored settings, %s", async (_name, inShell, unreadable, language) => {
    if (!inShell) shell.uninstall();
    vi.spyOn(navigator, "languages", "get").mockReturnValue(["en-US"]);
    if (unreadable) {
      vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
        throw new DOMException("denied", "SecurityError");
      });
    }
    expect((await (await pageStart()).loadSettings()).language).toBe(language);
    if (inShell) expect(settingsFile().get("settings")).toMatchObject({ language });
  });
});

describe("when the stored settings cannot be read", () => {
  const mine = {
    provider: "deepseek",
    model: "deepseek-chat",
    language: "en",
    profiles: [
      { id: "default", name: "Nokia", resume: "Ten years of firmware", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] },
    ],
  };
  beforeEach(() => {
    vi.useFakeTimers();
    shell.files.set(
      "settings.json",
      new Map<string, unknown>([
        ["migratedFromV0", true],
        ["settings", mine],
      ]),
    );
  });
  afterEach(() => vi.useRealTimers());
  const storedSettings = () => settingsFile().get("settings") as Record<string, unknown>;

  async function startWithNotices() {
    const page = await pageStart();
    const notices: string[] = [];
    (await import("../../base/storedData")).subscribeNotices((text) => notices.push(text));
    void page.startSettings();
    await vi.advanceTimersByTimeAsync(0);
    return { page, notices };
  }

  it("a failed read, then a changed option, keeps provider, language and profiles, and saves the change with them", async () => {
    shell.failWhen((cmd) => cmd === "plugin:store|load", "failed to read store settings.json: Input/output error", 1);
    const { page, notices } = await startWithNotices();
    expect(page.settingsInitialized()).toBe(false);
    expect(notices).toEqual(["Couldn’t read your settings yet; trying again. Changes you make now are saved as soon as that works."]);
    page.updateSettings({ theme: "dark" });
    expect(shell.calls.filter((c) => c.cmd === "plugin:store|set")).toEqual([]);

    await vi.advanceTimersByTimeAsync(500);
    expect(page.settingsInitialized()).toBe(true);
    expect(page.currentSettings()).toMatchObject({ provider: "deepseek", language: "en", theme: "dark" });
    expect(storedSettings()).toMatchObject({ provider: "deepseek", language: "en", theme: "dark" });
    expect((storedSettings().profiles as { resume: string }[])[0].resume).toBe("Ten years of firmware");
  });

  it("goes on with the defaults after three failed reads, in the page's language, saving nothing until a read works", async () => {
    const chinese = { ...mine, language: "zh" };
    settingsFile().set("settings", chinese);
    shell.failWhen((cmd) => cmd === "plugin:store|load", "failed to read store settings.json: Input/output error", 4);
    const { page } = await startWithNotices();
    page.updateSettings({ autoAsk: false }); // before the fallback
    await vi.advanceTimersByTimeAsync(500 + 2000);
    expect([page.settingsInitialized(), page.currentSettings().provider, page.currentSettings().language]).toEqual([true, "zorv", "en"]);
    page.updateSettings({ theme: "dark" });
    await vi.advanceTimersByTimeAsync(5000); // the fourth read fails too
    expect(storedSettings()).toEqual(chinese);

    await vi.advanceTimersByTimeAsync(15000);
    // The user's two edits over the stored settings; the page's own fallback language is no edit.
    expect(storedSettings()).toMatchObject({ provider: "deepseek", language: "zh", autoAsk: false, theme: "dark" });
    expect(page.currentSettings()).toMatchObject({ provider: "deepseek", language: "zh", autoAsk: false, theme: "dark" });
  });

  it("a damaged file is kept aside and named to the user, and the settings start afresh", async () => {
    shell.damage("settings.json", '{"settings": {"provider": "deeps');
    const { page, notices } = await startWithNotices();
    await vi.advanceTimersByTimeAsync(0);
    expect(page.settingsInitialized()).toBe(true);
    expect(shell.keptAside.get("settings.json.unreadable-20260102-030405")).toBe('{"settings": {"provider": "deeps');
    expect(notices.at(-1)).toContain("settings.json.unreadable-20260102-030405");
    page.updateSettings({ theme: "light" });
    await vi.advanceTimersByTimeAsync(0);
    expect(storedSettings()).toMatchObject({ provider: "zorv", theme: "light" });
  });

  it("outside the shell, unreadable stored text is kept aside under a new key", async () => {
    shell.uninstall();
    localStorage.setItem("zorv_ai_settings", "{not json");
    const page = await pageStart();
    expect((await page.loadSettings()).provider).toBe("zorv");
    const aside = Object.keys(localStorage).find((key) => key.startsWith("zorv_ai_settings_unreadable_"))!;
    expect(localStorage.getItem(aside)).toBe("{not json");
  });
});

describe("secrets cache", () => {
  it("stores a pasted key trimmed and leaves the cache alone when the store refuses", async () => {
    const page = await pageStart();
    await page.saveSecret("openai", "  sk-openai-test-key-1\n");
    expect(shell.secrets.get("openai")).toBe("sk-openai-test-key-1");
    expect(page.readSecret("openai")).toBe("sk-openai-test-key-1");

    shell.failWhen((cmd) => cmd === "set_secret", "Keyring write error: locked", 1);
    await expect(page.saveSecret("openai", "sk-other-key-123456")).rejects.toBe("Keyring write error: locked");
    expect(page.readSecret("openai")).toBe("sk-openai-test-key-1");

    await page.saveSecret("openai", "");
    expect([page.hasSecret("openai"), shell.secrets.has("openai")]).toEqual([false, false]);
    await page.saveSecret("zorv", "anything");
    expect(shell.calls.filter((c) => c.cmd === "set_secret" && c.args.name === "zorv")).toEqual([]);
  });

  it("loads every provider key at once and keeps a failing one as it was", async () => {
    shell.secrets.set("groq", "gsk_groq_key_12345");
    shell.secrets.set("gemini", "AIza_gemini_key_123");
    shell.failWhen((cmd, args) => cmd === "get_secret" && args.name === "gemini", "Keyring read error: locked");
    const page = await pageStart();
    await page.loadSecrets();
    expect(page.secretPresence()).toEqual({ deepseek: false, siliconflow: false, gemini: false, groq: true, openai: false, zorv: false });
  });
});
