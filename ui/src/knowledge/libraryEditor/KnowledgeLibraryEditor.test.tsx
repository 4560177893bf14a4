import { act } from "react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { addEntries, createLibrary, deleteLibrary, exportLibraryMarkdown, knowledgeSnapshot, loadKnowledge, type KnowledgeBase } from "..";
import { installFakeShell, type FakeShell } from "../../services/settings/fakeShell.testutil";
import { KnowledgeLibraryEditor } from "./index";

// The editor runs over the real knowledge store; only the shell's store plugin is a fake.
let shell: FakeShell;
let view: Mounted;
let onClose: ReturnType<typeof vi.fn<() => void>>;

beforeAll(async () => {
  shell = installFakeShell();
  await loadKnowledge();
});
afterAll(() => shell.uninstall());

beforeEach(() => {
  setUiLanguage("en");
  for (const library of knowledgeSnapshot()) deleteLibrary(library.id);
  onClose = vi.fn<() => void>();
});
afterEach(() => view?.unmount());

function open(initialBaseId?: string): void {
  view = mount(<KnowledgeLibraryEditor show onClose={onClose} initialBaseId={initialBaseId} />);
}

const library = (id: string) => knowledgeSnapshot().find((l) => l.id === id)!;
const text = (id: string) => view.byTestId(id)?.textContent;
const questions = () => view.all('[data-testid="entry-question"]').map((e) => e.textContent);

function button(label: string): HTMLButtonElement {
  const found = view.all("button").find((b) => b.textContent?.trim() === label || b.getAttribute("aria-label") === label);
  if (!found) throw new Error(`no button ${label}`);
  return found as HTMLButtonElement;
}

function field(label: string): HTMLInputElement | HTMLTextAreaElement {
  const target = (view.all("label") as HTMLLabelElement[]).find((l) => l.textContent === label)?.htmlFor;
  const element = target ? document.getElementById(target) : null;
  if (!element) throw new Error(`no field ${label}`);
  return element as HTMLInputElement;
}

function type(element: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), "value")!.set!;
  act(() => {
    setter.call(element, value);
    element.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

function withEntries(name: string, count: number, question = (i: number) => `Question number ${i}`): KnowledgeBase {
  const created = createLibrary(name)!;
  addEntries(
    created.id,
    Array.from({ length: count }, (_, i) => ({ question: question(i), answer: `Answer ${i}`, source: "manual" as const })),
  );
  return library(created.id);
}

function paste(value: string): void {
  click(button("Paste many"));
  type(field("Pasted entries"), value);
  click(button("Add to library"));
}

async function chooseFile(content: string): Promise<void> {
  const input = view.container.querySelector<HTMLInputElement>('input[type="file"]')!;
  Object.defineProperty(input, "files", { configurable: true, value: [new File([content], "lib.md")] });
  await act(async () => {
    input.dispatchEvent(new Event("change", { bubbles: true }));
  });
}

describe("importing", () => {
  const file = "# Embedded firmware\n\nQ: What is JTAG?\nA: A debug port.\n\n---\n\nQ: What is a mutex?\nA: A lock.\n";

  it.each([
    ["a blank name takes the file's heading", "  ", "Embedded firmware"],
    ["a named library keeps its name", "Mine", "Mine"],
  ])("%s", async (_case, name, expected) => {
    const { id } = createLibrary(name)!;
    open(id);
    await chooseFile(file);
    expect(library(id).name).toBe(expected);
    expect(questions()).toEqual(["What is a mutex?", "What is JTAG?"]);
    expect(text("library-notice")).toBe("Added 2 entries (same questions were updated).");
    expect(view.container.querySelector("input[type=file]")?.getAttribute("accept")).toBe(".md,.markdown,.txt");
  });

  it("updates entries whose questions match up to case, blanks and punctuation, and counts them", () => {
    const base = withEntries("Mine", 2);
    const before = base.entries.map((e) => e.id);
    open(base.id);
    paste("Q: question NUMBER 1?!\nA: Better one.\n---\nQ: questionnumber0\nA: Better zero.");
    const after = library(base.id).entries;
    expect(after.map((e) => e.id)).toEqual(before);
    expect(after.map((e) => [e.answer, e.source])).toEqual([
      ["Better one.", "import"],
      ["Better zero.", "import"],
    ]);
    expect(text("library-notice")).toBe("Added 2 entries (same questions were updated).");
    expect(view.byTestId("paste-box")).toBeNull();
  });

  // Renders a library of 300 entries twice: seconds of work for jsdom on a busy machine.
  it("stops at 300 entries and says how many were skipped", { timeout: 30000 }, () => {
    const base = withEntries("Full soon", 295);
    open(base.id);
    paste(Array.from({ length: 10 }, (_, i) => `Q: New question ${i}\nA: New answer ${i}`).join("\n---\n"));
    expect(library(base.id).entries).toHaveLength(300);
    expect(text("library-notice")).toBe("Added 5; a track holds at most 300 entries, the rest were skipped.");
    expect(button("Add Q&A").disabled).toBe(true);

    act(() => setUiLanguage("zh"));
    click(button("批量粘贴"));
    type(field("批量粘贴的内容"), "Q: Question number 3\nA: Replaced even when full");
    click(button("加入问答库"));
    expect(text("library-notice")).toBe("已加入 1 条（问题相同的已更新）。");
    expect(library(base.id).entries.find((e) => e.question === "Question number 3")?.answer).toBe("Replaced even when full");
  });

  it("reports text without entries and changes nothing", () => {
    const base = withEntries("", 1);
    open(base.id);
    click(button("Paste many"));
    expect(button("Add to library").disabled).toBe(true);
    type(field("Pasted entries"), "# A name\njust some prose");
    click(button("Add to library"));
    expect(text("library-notice")).toBe(
      'No entries found. Start each with "Q:" for the question and "A:" for the answer; separate entries with ---.',
    );
    expect(library(base.id)).toEqual(base);
    expect(view.byTestId("paste-box")).not.toBeNull();
  });
});

describe("exporting", () => {
  it.each([
    ["Embedded/RTOS: core", "Embedded_RTOS_ core.md"],
    ["", "zorv-library.md"],
  ])("downloads %j as %j, and not at all while empty", async (name, fileName) => {
    const base = withEntries(name, 1);
    const blobs: Blob[] = [];
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: () => {} }));
    const downloads: string[] = [];
    const spy = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push(this.download);
    });
    open(base.id);
    click(button("Export"));
    expect(downloads).toEqual([fileName]);
    expect(await blobs[0].text()).toBe(exportLibraryMarkdown(base));

    click(button("Delete"));
    expect(button("Export").disabled).toBe(true);
    spy.mockRestore();
    vi.unstubAllGlobals();
  });
});

describe("searching", () => {
  it("offers the search field from the sixth entry and says when nothing matches", () => {
    const base = withEntries("Five", 5);
    open(base.id);
    const searchShown = () => view.all("label").some((l) => l.textContent === "Search Q&As");
    expect(searchShown()).toBe(false);

    act(() => void addEntries(base.id, [{ question: "Tell me about the toughest bug", answer: "A race." }]));
    expect(searchShown()).toBe(true);
    type(field("Search Q&As"), "hard bugs");
    expect(questions()).toEqual(["Tell me about the toughest bug"]);
    type(field("Search Q&As"), "q");
    expect(questions()).toHaveLength(5);
    type(field("Search Q&As"), "zebra");
    expect(text("no-matches")).toBe("No matches");
  });
});

describe("entries", () => {
  it("adds a manual entry first, edits in place keeping id and source, and deletes at once", () => {
    const base = withEntries("Mine", 1);
    const imported = addEntries(base.id, [{ question: "Imported one", answer: "x", source: "import" }]);
    expect(imported).toBe(1);
    open(base.id);

    click(button("Add Q&A"));
    const save = () => button("Save");
    expect(save().disabled).toBe(true);
    type(field("Question or topic"), "   ");
    expect(save().disabled).toBe(true);
    type(field("My answer"), "Only an answer");
    expect(save().disabled).toBe(false);
    type(field("Question or topic"), "  Brand new  ");
    type(field("Keywords"), "tag1, tag2");
    click(save());
    expect(view.byTestId("entry-editor")).toBeNull();
    const [added] = library(base.id).entries;
    expect(added).toMatchObject({ question: "Brand new", answer: "Only an answer", tags: "tag1, tag2", source: "manual" });

    const target = library(base.id).entries[1];
    const card = view.all('[data-testid="entry-card"]')[1];
    click([...card.querySelectorAll("button")].find((b) => b.textContent === "Edit")!);
    expect((field("Question or topic") as HTMLInputElement).value).toBe("Imported one");
    expect(field("Question or topic").maxLength).toBe(300);
    expect(field("My answer").maxLength).toBe(3000);
    expect(field("Keywords").maxLength).toBe(120);
    type(field("My answer"), "Edited answer");
    click(button("Save"));
    expect(library(base.id).entries[1]).toMatchObject({ id: target.id, source: "import", answer: "Edited answer" });

    const count = library(base.id).entries.length;
    click(view.all('[data-testid="entry-card"]')[0].querySelectorAll("button")[1]);
    expect(library(base.id).entries).toHaveLength(count - 1);
  });

  it("keeps edits in the shell's knowledge.json", async () => {
    const base = withEntries("Saved", 0);
    open(base.id);
    type(field("Library name"), "Renamed");
    const checkbox = view.container.querySelector<HTMLInputElement>('input[type="checkbox"]')!;
    click(checkbox);
    await act(async () => {});
    const stored = shell.files.get("knowledge.json")?.get("bases") as KnowledgeBase[];
    expect(stored.find((l) => l.id === base.id)).toMatchObject({ name: "Renamed", referenceOnly: true });
    click(checkbox);
    expect(library(base.id)).not.toHaveProperty("referenceOnly");
  });
});

describe("libraries", () => {
  it("creates numbered libraries and selects them, up to 30", () => {
    open();
    expect(text("no-libraries")).toContain("New library");
    click(view.byTestId("new-library"));
    click(view.byTestId("new-library"));
    expect(knowledgeSnapshot().map((l) => l.name)).toEqual(["Library 1", "Library 2"]);
    expect(view.all('[aria-pressed="true"][data-testid="library-chip"]').map((c) => c.textContent)).toEqual(["Library 20"]);
    act(() => {
      for (let i = 2; i < 30; i++) createLibrary(`L${i}`);
    });
    expect((view.byTestId("new-library") as HTMLButtonElement).disabled).toBe(true);
  });

  it("arms deletion on the first press, disarms when focus leaves, deletes on a second press", () => {
    const first = withEntries("First", 1);
    const second = withEntries("Second", 3);
    open(second.id);
    const del = () => view.byTestId("delete-library") as HTMLButtonElement;

    act(() => del().focus());
    click(del());
    expect(del().textContent).toBe("Delete 3?");
    act(() => field("Library name").focus());
    expect(del().textContent).toBe("Delete library");
    expect(library(second.id)).toBeDefined();

    click(del());
    click(del());
    expect(knowledgeSnapshot().map((l) => l.id)).toEqual([first.id]);
    expect((field("Library name") as HTMLInputElement).value).toBe("First");
  });

  it("shows untitled names, resets the view on switching and keeps it across closing; only the backdrop or button close", () => {
    const named = withEntries("Named", 6);
    const blank = withEntries("  ", 0);
    open(named.id);
    expect(view.all('[data-testid="library-chip"]').map((c) => c.textContent)).toEqual(["Named6", "Untitled library0"]);
    type(field("Search Q&As"), "r 2");
    expect(questions()).toEqual(["Question number 2"]);

    view.render(<KnowledgeLibraryEditor show={false} onClose={onClose} />);
    expect(view.container.innerHTML).toBe("");
    view.render(<KnowledgeLibraryEditor show onClose={onClose} />);
    expect(questions()).toEqual(["Question number 2"]);

    act(() => window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    click(view.all('[data-testid="entry-card"]')[0]);
    expect(onClose).not.toHaveBeenCalled();
    click(view.byTestId("library-backdrop"));
    expect(onClose).toHaveBeenCalledTimes(1);
    click(button("Close libraries"));
    expect(onClose).toHaveBeenCalledTimes(2);

    click(view.all('[data-testid="library-chip"]')[1]);
    expect(text("library-empty")).toContain("No entries yet.");
    click(view.all('[data-testid="library-chip"]')[0]);
    expect(questions()).toHaveLength(6);
    expect(blank.name).toBe("  ");
  });
});
