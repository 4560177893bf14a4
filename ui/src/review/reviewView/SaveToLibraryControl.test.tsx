import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { addEntries, createLibrary, deleteLibrary, KNOWLEDGE_LIMITS, knowledgeSnapshot, loadKnowledge } from "../../knowledge";
import { readLocal, writeLocal } from "../../base/lib";
import { LAST_LIBRARY_KEY, SaveToLibraryControl } from "./SaveToLibraryControl";

let view: Mounted | undefined;
beforeAll(() => loadKnowledge());
beforeEach(() => {
  setUiLanguage("en");
  for (const l of knowledgeSnapshot()) deleteLibrary(l.id);
  localStorage.removeItem(LAST_LIBRARY_KEY);
});
afterEach(() => {
  view?.unmount();
  view = undefined;
});

function type(element: HTMLElement | null, value: string) {
  const el = element as HTMLInputElement;
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), "value")!.set!;
  act(() => {
    setter.call(el, value);
    el.dispatchEvent(new Event(el.tagName === "SELECT" ? "change" : "input", { bubbles: true }));
  });
}

function openControl(question = "What is DMA?", answer = "Direct memory access.") {
  view = mount(<SaveToLibraryControl question={question} answer={answer} source="review" />);
  click(view.byTestId("library-open"));
}

const byId = (id: string) => knowledgeSnapshot().find((l) => l.id === id)!;

describe("SaveToLibraryControl", () => {
  it("creates a library from the typed name when there is none, and remembers it", () => {
    openControl();
    const name = view!.byTestId("library-name") as HTMLInputElement;
    expect(name.placeholder).toBe('New library, e.g. "Embedded firmware"');
    type(name, "  Firmware  ");
    click(view!.byTestId("library-save"));
    const [library] = knowledgeSnapshot();
    expect(library.name).toBe("Firmware");
    expect(library.entries.map((e) => [e.question, e.answer, e.source])).toEqual([["What is DMA?", "Direct memory access.", "review"]]);
    expect(readLocal(LAST_LIBRARY_KEY)).toBe(library.id);
    expect(view!.byTestId("library-saved")?.textContent).toContain("Saved to library");
  });

  it("names a library created from a blank name Untitled library", () => {
    openControl();
    click(view!.byTestId("library-save"));
    expect(knowledgeSnapshot().map((l) => l.name)).toEqual(["Untitled library"]);
  });

  it.each([
    { last: "second", expected: "second" },
    { last: "gone", expected: "first" },
  ])("preselects the last used library when it exists ($last)", ({ last, expected }) => {
    const ids: Record<string, string> = { first: createLibrary("A")!.id, second: createLibrary("")!.id, gone: "kb-deleted" };
    writeLocal(LAST_LIBRARY_KEY, ids[last]);
    openControl();
    const select = view!.byTestId("library-select") as HTMLSelectElement;
    expect(select.value).toBe(ids[expected]);
    expect(Array.from(select.options).map((o) => o.textContent)).toEqual(["A", "Untitled library"]);
  });

  it("updates an entry with the same question in place and saves the edited fields", () => {
    const id = createLibrary("A")!.id;
    addEntries(id, [{ question: "What is DMA", answer: "old", source: "manual" }]);
    openControl("what is dma?", "new");
    type(view!.byTestId("library-answer"), "edited answer");
    click(view!.byTestId("library-save"));
    expect(byId(id).entries.map((e) => [e.question, e.answer])).toEqual([["what is dma?", "edited answer"]]);
  });

  it("disables saving while question and answer are both blank", () => {
    openControl("", "");
    expect((view!.byTestId("library-save") as HTMLButtonElement).disabled).toBe(true);
    type(view!.byTestId("library-question"), "Q");
    expect((view!.byTestId("library-save") as HTMLButtonElement).disabled).toBe(false);
  });

  it("keeps the form open when the chosen library is full", () => {
    const id = createLibrary("Full")!.id;
    addEntries(
      id,
      Array.from({ length: KNOWLEDGE_LIMITS.entries }, (_, i) => ({ question: `q${i}`, answer: "a", source: "manual" as const })),
    );
    openControl();
    click(view!.byTestId("library-save"));
    expect(byId(id).entries).toHaveLength(KNOWLEDGE_LIMITS.entries);
    expect(view!.byTestId("library-form")).not.toBeNull();
    expect(readLocal(LAST_LIBRARY_KEY)).toBeNull();
  });
});
