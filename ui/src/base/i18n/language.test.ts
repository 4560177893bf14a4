import { act, createElement } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

// The module computes the initial language once at load, so each test loads a fresh copy.
async function loadI18n() {
  vi.resetModules();
  return import("./index");
}

beforeEach(() => {
  localStorage.clear();
});

describe("detectUiLanguage", () => {
  it.each<[string, string | null, { languages?: string[]; language?: string } | undefined, "zh" | "en"]>([
    ["stored en wins over browser", "en", { languages: ["zh-CN"], language: "zh-CN" }, "en"],
    ["stored zh wins over browser", "zh", { languages: ["en-US"], language: "en-US" }, "zh"],
    ["unknown stored value ignored", "fr", { languages: ["en-GB"], language: "en-GB" }, "en"],
    ["zh-TW counts as Chinese", null, { languages: ["zh-TW"], language: "zh-TW" }, "zh"],
    ["upper-case ZH", null, { languages: ["ZH-HK"] }, "zh"],
    ["first non-empty preferred language", null, { languages: ["", "en-US", "zh-CN"], language: "zh-CN" }, "en"],
    ["primary language after empty list", null, { languages: [], language: "en" }, "en"],
    ["no browser language at all", null, { languages: [], language: "" }, "zh"],
    ["no navigator", null, undefined, "zh"],
  ])("%s", async (_name, stored, browser, expected) => {
    const { detectUiLanguage } = await loadI18n();
    expect(detectUiLanguage(() => stored, browser)).toBe(expected);
  });

  it("gives zh when storage cannot be read at all, whatever the browser says", async () => {
    const { detectUiLanguage } = await loadI18n();
    const throwing = () => {
      throw new DOMException("denied", "SecurityError");
    };
    expect(detectUiLanguage(throwing, { languages: ["en-US"], language: "en-US" })).toBe("zh");
  });

  it("starts from the stored language when the module loads", async () => {
    localStorage.setItem("zorv_lang", "en");
    const { uiLanguage, uiLocale } = await loadI18n();
    expect(uiLanguage()).toBe("en");
    expect(uiLocale()).toBe("en-US");
  });
});

describe("setUiLanguage and setDiscreet", () => {
  it("store the value, set the document language and notify only on change", async () => {
    const i18n = await loadI18n();
    i18n.setUiLanguage("zh");
    const renders: string[] = [];
    function Label() {
      i18n.useUiLanguage();
      const text = i18n.bilingual_text("模拟面试", "Mock interview");
      renders.push(text);
      return createElement("span", null, text);
    }
    function Flag() {
      return createElement("i", null, String(i18n.useDiscreet()));
    }
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    const host = document.createElement("div");
    const root = createRoot(host);
    await act(async () => root.render(createElement("div", null, createElement(Label), createElement(Flag))));
    expect(host.textContent).toBe("模拟面试false");

    await act(async () => i18n.setUiLanguage("en"));
    expect(localStorage.getItem("zorv_lang")).toBe("en");
    expect(document.documentElement.lang).toBe("en");
    expect(host.textContent).toBe("Mock interviewfalse");

    // A component subscribed to the language also re-renders for discreet mode.
    await act(async () => i18n.setDiscreet(true));
    expect(localStorage.getItem("zorv_discreet")).toBe("1");
    expect(host.textContent).toBe("Practice sessiontrue");

    const count = renders.length;
    await act(async () => i18n.setDiscreet(true));
    await act(async () => i18n.setUiLanguage("en"));
    expect(renders.length).toBe(count);

    await act(async () => i18n.setUiLanguage("zh"));
    expect(document.documentElement.lang).toBe("zh-CN");
    expect(host.textContent).toBe("模拟练习true");
    await act(async () => root.unmount());
  });

  it("keep working in memory when storage refuses writes", async () => {
    const i18n = await loadI18n();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    i18n.setUiLanguage("en");
    i18n.setDiscreet(true);
    expect(i18n.uiLanguage()).toBe("en");
    expect(i18n.bilingual_text("面试", "Interview")).toBe("Session");
  });

  it('read discreet mode as on only for a stored "1"', async () => {
    for (const [stored, on] of [
      ["1", true],
      ["0", false],
      ["true", false],
    ] as const) {
      localStorage.setItem("zorv_discreet", stored);
      const { isDiscreet } = await loadI18n();
      expect(isDiscreet()).toBe(on);
    }
  });

  it("read discreet mode as off when storage throws", async () => {
    localStorage.setItem("zorv_discreet", "1");
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const { isDiscreet, uiLanguage } = await loadI18n();
    expect(isDiscreet()).toBe(false);
    expect(uiLanguage()).toBe("zh");
  });
});

describe("countLabel", () => {
  it.each([
    [1, "question", undefined, "1 question"],
    [0, "question", undefined, "0 questions"],
    [3, "question", undefined, "3 questions"],
    [2, "entry", "entries", "2 entries"],
    [1, "entry", "entries", "1 entry"],
  ])("%i %s", async (count, singular, plural, expected) => {
    const { countLabel } = await loadI18n();
    expect(countLabel(count, singular, plural)).toBe(expected);
  });
});

afterEach(() => {
  document.documentElement.lang = "";
});
