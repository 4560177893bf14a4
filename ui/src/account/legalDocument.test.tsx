import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../base/lib/dom.testutil";
import { setUiLanguage } from "../base/i18n";
import { LegalDocumentDialog } from "./LegalDocumentDialog";
import { LegalDocuments } from "./legalDocuments";
import { markdownRenderer } from "../answers/answerView/GfmMarkdown";

// Drawn as after start: the Markdown renderer runs once the first screen has painted.
beforeAll(() => markdownRenderer.load());

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("zh"));
afterEach(() => view?.unmount());

const dialog = () => view!.byTestId("legal-dialog");
const headings = (level: string) => Array.from(dialog()!.querySelectorAll(level)).map((h) => h.textContent);
const button = (label: string) => view!.all("button").find((b) => b.textContent === label) ?? null;

describe("legal documents", () => {
  it.each(Object.entries(LegalDocuments))("%s: both languages open with their own title, English prevails in Chinese", (_doc, legal) => {
    expect(legal.text.zh.startsWith(`# ${legal.title.zh}\n`)).toBe(true);
    expect(legal.text.en.startsWith(`# ${legal.title.en}\n`)).toBe(true);
    expect(legal.text.zh).toContain("以英文版为准");
    for (const text of [legal.text.zh, legal.text.en]) {
      expect(text).toMatch(/2026/);
      expect(text).toContain("support@zorv.ai");
    }
  });
});

describe("LegalDocumentDialog", () => {
  it("opens in the interface language, switches language, and shows the sections one level down", () => {
    view = mount(<LegalDocumentDialog doc="terms" onClose={() => {}} />);
    expect(dialog()!.getAttribute("lang")).toBe("zh");
    expect(headings("h2")).toEqual(["服务条款"]);
    expect(headings("h3")[0]).toBe("1. 服务内容");
    // The text's own level-1 heading is left out: the header shows the title once.
    expect(dialog()!.textContent!.split("服务条款").length - 1).toBe(1);
    click(button("English"));
    expect(dialog()!.getAttribute("lang")).toBe("en");
    expect(headings("h2")).toEqual(["Terms of Service"]);
    expect(headings("h3")).toHaveLength(14);
    expect(button("English")!.getAttribute("aria-pressed")).toBe("true");

    // Opened again later, it starts in the interface language once more.
    view.render(<LegalDocumentDialog doc={undefined} onClose={() => {}} />);
    expect(dialog()).toBeNull();
    act(() => setUiLanguage("en"));
    view.render(<LegalDocumentDialog doc="privacy" onClose={() => {}} />);
    expect(headings("h2")).toEqual(["Privacy Policy"]);
    expect(dialog()!.querySelector('[data-testid="legal-table"] table')).not.toBeNull();
    expect(view.all('[aria-label="Close Privacy Policy"]')).toHaveLength(1);
  });

  it("Escape closes it before any other handler; the backdrop closes it, a click inside does not", () => {
    const onClose = vi.fn();
    const other = vi.fn();
    window.addEventListener("keydown", other);
    view = mount(<LegalDocumentDialog doc="privacy" onClose={onClose} />);
    act(() => void document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    window.removeEventListener("keydown", other);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
    click(view.byTestId("legal-body"));
    expect(onClose).toHaveBeenCalledTimes(1);
    click(view.byTestId("legal-backdrop"));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
