import { act, createElement } from "react";
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { click, mount, type Mounted } from "../base/lib/dom.testutil";
import type { Profile } from "../services/settings";
import { SettingsPanel } from "./SettingsPanel";
import type { SettingsPanelProps, SettingsPanelViews } from "./types";

const VALID = "gsk_abcdefghijklmnop";
const profile = (id: string): Profile => ({ id, name: id, resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] });

const views: SettingsPanelViews = {
  account: () => null,
  phoneScreen: () => null,
  libraryEditor: ({ show }) => (show ? createElement("div", { "data-testid": "library-editor" }) : null),
  feedback: () => null,
  dashboard: () => null,
};

let page: Mounted;
let onSave: Mock<SettingsPanelProps["onSave"]>;
let onClose: Mock<() => void>;
let testKey: Mock<(id: string, key: string) => Promise<void>>;

function props(over: Partial<SettingsPanelProps> = {}): SettingsPanelProps {
  return {
    show: true,
    provider: "deepseek",
    model: "deepseek-chat",
    whisperProvider: "groq",
    profiles: [profile("a"), profile("b")],
    activeProfileId: "a",
    configuredSecrets: { deepseek: true },
    needsSetup: false,
    scenario: "interview",
    onSave,
    onClose,
    libraries: [],
    views,
    deps: {
      testKey,
      readSecret: (id) => (id === "deepseek" ? "sk-held-key-000000" : ""),
      appVersion: () => new Promise<string>(() => {}),
      isAdmin: () => false,
    },
    ...over,
  };
}

const open = (over?: Partial<SettingsPanelProps>) => (page = mount(<SettingsPanel {...props(over)} />));
const $ = (selector: string) => page.container.querySelector<HTMLElement>(selector);
const text = (id: string) => page.byTestId(id)?.textContent ?? "";
const section = (id: string) => click($(`[data-section="${id}"]`));
const keyRow = (id: string) => page.byTestId(`key-${id}`)!;

function type(element: Element | null, value: string) {
  const input = element as HTMLInputElement | HTMLSelectElement;
  const proto = input instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  act(() => {
    Object.getOwnPropertyDescriptor(proto, "value")!.set!.call(input, value);
    input.dispatchEvent(new Event(input instanceof HTMLSelectElement ? "change" : "input", { bubbles: true }));
  });
}
const flush = () => act(async () => {});

beforeEach(() => {
  setUiLanguage("zh");
  onSave = vi.fn(async () => {});
  onClose = vi.fn();
  testKey = vi.fn(async () => {});
});
afterEach(() => page.unmount());

describe("opening", () => {
  it.each([
    [true, "AI 与 API Key"],
    [false, "求职档案"],
  ])("needsSetup %s starts on %s", (needsSetup, title) => {
    open({ needsSetup });
    expect($("h2")?.textContent).toBe(title);
  });

  it("drops typed keys when reopened", () => {
    open({ needsSetup: true });
    type(keyRow("deepseek").querySelector("input"), VALID);
    page.render(<SettingsPanel {...props({ show: false })} />);
    page.render(<SettingsPanel {...props({ needsSetup: true })} />);
    expect(keyRow("deepseek").querySelector("input")!.value).toBe("");
  });

  it("shows the app version under About, or a dash when it cannot be read", async () => {
    open({ deps: { ...props().deps, appVersion: async () => "1.2.3" } });
    await flush();
    section("about");
    expect(text("version")).toBe("1.2.3");
    page.unmount();
    open({ deps: { ...props().deps, appVersion: async () => Promise.reject(new Error("no shell")) } });
    await flush();
    section("about");
    expect(text("version")).toBe("—");
  });
});

describe("key rows", () => {
  beforeEach(() => open({ needsSetup: true }));

  it("tests a blank key without a request, the held key, and a typed key", async () => {
    const groq = keyRow("groq");
    click(groq.querySelector('[data-testid="key-test"]'));
    expect(groq.textContent).toContain("请先填写 Key");
    expect(testKey).not.toHaveBeenCalled();

    click(keyRow("deepseek").querySelector('[data-testid="key-test"]'));
    await flush();
    expect(testKey).toHaveBeenLastCalledWith("deepseek", "sk-held-key-000000");
    expect(keyRow("deepseek").textContent).toContain("连接成功");

    type(groq.querySelector("input"), `  ${VALID} `);
    click(groq.querySelector('[data-testid="key-test"]'));
    await flush();
    expect(testKey).toHaveBeenLastCalledWith("groq", VALID);
    expect(groq.textContent).toContain("连接成功，点「保存」后生效");
  });

  it.each([
    { what: "a typed key without a result is tested", typed: ` ${VALID} `, testFirst: false, calls: [["groq", VALID]] },
    { what: "a blank field is left alone", typed: "  ", testFirst: false, calls: [] },
    { what: "a key already tested is not tested again", typed: VALID, testFirst: true, calls: [["groq", VALID]] },
  ])("leaving the field: $what", async ({ typed, testFirst, calls }) => {
    const input = keyRow("groq").querySelector("input")!;
    act(() => input.focus());
    type(input, typed);
    if (testFirst) click(keyRow("groq").querySelector('[data-testid="key-test"]'));
    await flush();
    act(() => input.blur());
    await flush();
    expect(testKey.mock.calls).toEqual(calls);
    expect(page.byTestId("key-result")?.textContent ?? "").toBe(calls.length ? "✓ 连接成功，点「保存」后生效" : "");
  });

  it("shows the service's failure and disables the button while testing", async () => {
    let fail!: (e: Error) => void;
    testKey.mockImplementation(() => new Promise<void>((_, reject) => (fail = reject)));
    const row = keyRow("deepseek");
    click(row.querySelector('[data-testid="key-test"]'));
    expect(row.querySelector<HTMLButtonElement>('[data-testid="key-test"]')!.disabled).toBe(true);
    await act(async () => fail(new Error("DeepSeek: invalid key")));
    expect(text("key-result")).toBe("⚠ DeepSeek: invalid key");
  });

  it("a typed key clears the badge; deleting a held key sends an empty value", async () => {
    expect(page.byTestId("badge")).not.toBeNull();
    type(keyRow("groq").querySelector("input"), VALID);
    expect(page.byTestId("badge")).toBeNull();

    click(keyRow("deepseek").querySelector('[data-testid="key-delete"]'));
    expect(keyRow("deepseek").querySelector('[data-testid="key-status"]')!.textContent).toBe("保存后删除");
    expect(page.byTestId("badge")).not.toBeNull();
    click(page.byTestId("save"));
    await flush();
    expect(onSave.mock.calls[0][0].secrets).toEqual({ deepseek: "", groq: VALID });
  });

  it("typing into a row marked for deletion takes it off the deletion set", async () => {
    click(keyRow("deepseek").querySelector('[data-testid="key-delete"]'));
    type(keyRow("deepseek").querySelector("input"), "sk-new-key-0000000");
    expect(keyRow("deepseek").querySelector('[data-testid="key-status"]')!.textContent).toBe("已保存");
    click(page.byTestId("save"));
    await flush();
    expect(onSave.mock.calls[0][0].secrets).toEqual({ deepseek: "sk-new-key-0000000" });
  });
});

describe("save", () => {
  it("refuses a short key with the row's label and saves nothing", async () => {
    open({ needsSetup: true });
    type(keyRow("groq").querySelector("input"), "gsk_abcdefghijk");
    click(page.byTestId("save"));
    await flush();
    expect(text("save-error")).toBe("Groq（语音转写、问题判断）：API 密钥太短，请检查是否复制完整");
    expect(onSave).not.toHaveBeenCalled();
  });

  it("keeps the panel and its edits after a failed save, prefixing the message", async () => {
    onSave.mockRejectedValueOnce(new Error("keyring locked"));
    open();
    type(page.byTestId("profile-name"), "Nokia");
    click(page.byTestId("save"));
    await flush();
    expect(text("save-error")).toBe("保存失败：keyring locked");
    expect((page.byTestId("profile-name") as HTMLInputElement).value).toBe("Nokia");
    expect(onClose).not.toHaveBeenCalled();
  });

  it("saves to the transcription service that has a key, naming it first", async () => {
    open({ configuredSecrets: { deepseek: true, groq: true }, needsSetup: true });
    type(page.byTestId("stt-provider"), "openai");
    expect(text("stt-switch")).toBe("这一项还没有 Key，保存时会自动改用「Groq Whisper（自带 Key，免费且快）」");
    click(page.byTestId("save"));
    await flush();
    expect(onSave.mock.calls[0][0]).toMatchObject({ provider: "deepseek", whisperProvider: "groq", secrets: {} });
  });

  it("switching from the cloud to own keys with no key picks deepseek and groq", async () => {
    open({ provider: "zorv", model: "zorv-answer", whisperProvider: "zorv", configuredSecrets: {}, needsSetup: true });
    click($('[data-choice="own"]'));
    click(page.byTestId("save"));
    await flush();
    expect(onSave.mock.calls[0][0]).toMatchObject({ provider: "deepseek", model: "deepseek-chat", whisperProvider: "groq" });
  });

  it.each([
    ["Cancel", () => click(page.byTestId("cancel"))],
    ["the backdrop", () => click(page.byTestId("settings-backdrop"))],
    ["Escape", () => act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })))],
  ])("%s closes without saving", (_, close) => {
    open();
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });

  it("ignores Escape while the library editor is open", () => {
    open();
    click(Array.from(page.all("button")).find((b) => b.textContent === "管理问答库")!);
    expect(page.byTestId("library-editor")).not.toBeNull();
    act(() => void window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })));
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe("profiles", () => {
  const button = (id: string) => page.byTestId(id) as HTMLButtonElement;

  it("arms deletion, disarms on switching, and removes the active profile on confirm", async () => {
    open({ profiles: [profile("a"), profile("b"), profile("c")], activeProfileId: "b" });
    click(button("profile-delete"));
    expect(button("profile-delete").textContent).toBe("确认删除");
    type(page.byTestId("profile-list"), "c");
    expect(button("profile-delete").textContent).toBe("删除");
    click(button("profile-delete"));
    click(button("profile-delete"));
    click(page.byTestId("save"));
    await flush();
    expect(onSave.mock.calls[0][0]).toMatchObject({ profiles: [profile("a"), profile("b")], activeProfileId: "a" });
  });

  it("limits New at 20 and Delete at one profile", () => {
    open({ profiles: Array.from({ length: 19 }, (_, i) => profile("p" + i)), activeProfileId: "p0" });
    click(button("profile-new"));
    expect(button("profile-new").disabled).toBe(true);
    expect(page.all("[data-testid=profile-list] option")).toHaveLength(20);
    page.unmount();
    open({ profiles: [profile("a")], activeProfileId: "a" });
    expect(button("profile-delete").disabled).toBe(true);
  });

  it("edits only the active profile and imports into its résumé", async () => {
    open();
    type(page.byTestId("profile-list"), "b");
    const input = page.byTestId("import-file") as HTMLInputElement;
    const file = new File(["my resume"], "cv.txt");
    Object.defineProperty(input, "files", { value: [file], configurable: true });
    act(() => void input.dispatchEvent(new Event("change", { bubbles: true })));
    await flush();
    expect(text("import-status")).toBe("已导入「cv.txt」，请检查后保存");
    click(page.byTestId("save"));
    await flush();
    const saved = onSave.mock.calls[0][0];
    expect(saved.profiles.map((p: Profile) => p.resume)).toEqual(["", "my resume"]);
    expect(saved.activeProfileId).toBe("b");
  });
});
