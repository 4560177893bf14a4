import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import type { MockInterview, ReferenceAnswer } from "..";
import { fakeMock, running } from "./fakeMock.testutil";
import { formatClock } from "./format";
import { MockInterviewView, type MockInterviewViewProps } from "./MockInterviewView";

let view: Mounted | null = null;

beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = null;
  vi.useRealTimers();
});

function show(mock: MockInterview, props: Partial<MockInterviewViewProps> = {}) {
  const onOpenSettings = vi.fn();
  const onClose = vi.fn();
  view = mount(
    <MockInterviewView
      mock={mock}
      defaultLanguage="en"
      hasProfile
      knowledgeBaseNames={[]}
      speechAvailable
      onOpenSettings={onOpenSettings}
      onClose={onClose}
      {...props}
    />,
  );
  return { view, onOpenSettings, onClose };
}

const text = () => view!.container.textContent ?? "";
const button = (label: string) => {
  const found = view!.all("button").find((b) => b.textContent === label);
  if (!found) throw new Error(`no button "${label}"`);
  return found as HTMLButtonElement;
};
const hasButton = (label: string) => view!.all("button").some((b) => b.textContent === label);
const radio = (label: string) => view!.all('[role="radio"]').find((b) => b.textContent === label)!;
const checkedRadios = () => view!.all('[role="radio"][aria-checked="true"]').map((b) => b.textContent);
const toggle = (label: string) => view!.container.querySelector<HTMLButtonElement>(`[role="switch"][aria-label="${label}"]`)!;

describe("setup screen", () => {
  it.each([
    { defaultLanguage: "en" as const, speechAvailable: true, language: "English" },
    { defaultLanguage: "zh" as const, speechAvailable: false, language: "Chinese" },
  ])("starts from the defaults ($defaultLanguage, speech $speechAvailable)", ({ defaultLanguage, speechAvailable, language }) => {
    const mock = fakeMock();
    show(mock, { defaultLanguage, speechAvailable });
    expect(checkedRadios()).toEqual(["Mixed", "5", language]);
    const speak = toggle("Read questions aloud");
    expect(speak.getAttribute("aria-checked")).toBe(String(speechAvailable));
    expect(speak.disabled).toBe(!speechAvailable);
    click(button("Start practice"));
    expect(mock.start).toHaveBeenCalledWith({
      focus: "mixed",
      count: 5,
      language: defaultLanguage,
      speak: speechAvailable,
      reference: true,
    });
  });

  it("starts with the choices made", () => {
    const mock = fakeMock();
    show(mock);
    click(radio("Technical"));
    click(radio("8"));
    click(radio("Chinese"));
    click(toggle("Read questions aloud"));
    click(toggle("Reference answers (answer library)"));
    expect(checkedRadios()).toEqual(["Technical", "8", "Chinese"]);
    click(button("Start practice"));
    expect(mock.start).toHaveBeenCalledWith({ focus: "technical", count: 8, language: "zh", speak: false, reference: false });
  });

  it("wires back and the settings link, and shows the controller's error", () => {
    const { onClose, onOpenSettings } = show(fakeMock({ error: "Capture is already running" }), { hasProfile: false });
    expect(text()).toContain("No resume or JD yet, so the questions will be generic.");
    click(button("Add them"));
    expect(onOpenSettings).toHaveBeenCalledTimes(1);
    click(button("Back"));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(view!.byTestId("mock-error")?.textContent).toBe("Capture is already running");
  });

  it("hides the profile warning when a resume or JD exists", () => {
    show(fakeMock(), { hasProfile: true });
    expect(view!.byTestId("mock-no-profile")).toBeNull();
  });

  it.each([
    {
      lang: "en" as const,
      names: ["Backend", "System design"],
      expected:
        "Each question gets the answer the live assistant would give, using: Backend, System design. Questions your answer libraries don’t cover are answered from your resume and JD. Open it after answering to check it in advance.",
    },
    {
      lang: "zh" as const,
      names: ["后端", "系统设计"],
      expected:
        "每题用实时面试同样的方式生成答案，依据：后端、系统设计。问答库没覆盖的题由 AI 按简历和 JD 发挥。答完可以展开对照，提前看答案是否合适。",
    },
    {
      lang: "en" as const,
      names: [],
      expected: "No answer library is on for this profile, so answers use only your resume and JD. Turn one on in Settings > Job profile.",
    },
  ])("explains reference answers ($lang, $names.length libraries)", ({ lang, names, expected }) => {
    setUiLanguage(lang);
    show(fakeMock(), { knowledgeBaseNames: names });
    expect(view!.byTestId("mock-reference-explanation")?.textContent).toBe(expected);
  });
});

describe("waiting screens", () => {
  it("offers Cancel while preparing", () => {
    const mock = fakeMock({ phase: "preparing", active: true });
    show(mock);
    expect(text()).toContain("Preparing questions from your profile…");
    click(button("Cancel"));
    expect(mock.cancel).toHaveBeenCalledTimes(1);
  });

  it("shows the wrap-up without a way out", () => {
    show(fakeMock({ phase: "saving", active: true }));
    expect(text()).toContain("Wrapping up your answers…");
    expect(view!.all("button")).toHaveLength(0);
  });
});

describe("running screen", () => {
  it.each([
    { phase: "speaking" as const, index: 0, width: "0%" },
    { phase: "answering" as const, index: 0, width: "10%" },
    { phase: "answering" as const, index: 1, width: "30%" },
  ])("puts the progress bar at $width ($phase question $index)", ({ phase, index, width }) => {
    show(running(phase, index));
    expect(view!.byTestId("mock-progress")?.style.width).toBe(width);
    expect(view!.byTestId("mock-header")?.textContent).toBe(`Mock interview · Question ${index + 1} of 5`);
  });

  it("reads the question with Skip, and keeps the answer controls shut", () => {
    const mock = running("speaking", 0);
    show(mock);
    expect(view!.byTestId("mock-question")?.textContent).toBe("Tell me about yourself.");
    expect(text()).toContain("Reading the question…");
    click(button("Skip"));
    expect(mock.skipSpeaking).toHaveBeenCalledTimes(1);
    expect(button("Next").disabled).toBe(true);
    expect(button("Repeat").disabled).toBe(true);
    expect(view!.byTestId("mock-finish")).toBeNull();
    expect(view!.byTestId("mock-answer")).toBeNull();
  });

  it("moves on with Next, finishes early and quits", () => {
    const mock = running("answering", 1);
    show(mock);
    const next = button("Next");
    expect(next.title).toBe("Ctrl+Shift+Space");
    click(next);
    click(button("Finish now & score"));
    click(button("Quit"));
    expect(button("Quit").title).toBe("Quit without saving");
    expect(mock.next).toHaveBeenCalledTimes(1);
    expect(mock.finish).toHaveBeenCalledTimes(1);
    expect(mock.cancel).toHaveBeenCalledTimes(1);
  });

  it("on the last question offers Finish & score and no early finish", () => {
    const mock = running("answering", 4);
    show(mock);
    click(button("Finish & score"));
    expect(mock.next).toHaveBeenCalledTimes(1);
    expect(hasButton("Next")).toBe(false);
    expect(hasButton("Finish now & score")).toBe(false);
  });

  it.each([
    { speak: true, speechAvailable: true, enabled: true },
    { speak: true, speechAvailable: false, enabled: false },
    { speak: false, speechAvailable: true, enabled: false },
  ])("Repeat is enabled=$enabled with speak $speak and speech $speechAvailable", ({ speak, speechAvailable, enabled }) => {
    const base = running("answering", 0);
    const mock = { ...base, config: { ...base.config!, speak } };
    show(mock, { speechAvailable });
    const repeat = button("Repeat");
    expect(repeat.disabled).toBe(!enabled);
    expect(repeat.title).toBe("Read the question again");
    click(repeat);
    expect(mock.repeat).toHaveBeenCalledTimes(enabled ? 1 : 0);
  });

  it.each([
    { index: 0, usedFallback: true, shown: true },
    { index: 1, usedFallback: true, shown: false },
    { index: 0, usedFallback: false, shown: false },
  ])("fallback notice at question $index (fallback $usedFallback): $shown", ({ index, usedFallback, shown }) => {
    show(running("answering", index, { usedFallback }));
    expect(view!.byTestId("mock-fallback") !== null).toBe(shown);
  });

  it("shows the placeholder until an answer arrives, then the trimmed turns", () => {
    const mock = running("answering", 0);
    show(mock);
    expect(view!.byTestId("mock-answer")?.textContent).toBe(
      "Start answering. Click “Next” when done; the transcript appears with a short delay.",
    );
    const turns = [
      { source: "self" as const, tsStart: 1, tsEnd: 2, text: "  I build   " },
      { source: "self" as const, tsStart: 3, tsEnd: 4, text: "compilers.\n" },
    ];
    view!.render(
      <MockInterviewView
        mock={{ ...mock, answerTurns: turns }}
        defaultLanguage="en"
        hasProfile
        knowledgeBaseNames={[]}
        speechAvailable
        onOpenSettings={() => {}}
        onClose={() => {}}
      />,
    );
    expect(view!.byTestId("mock-answer")?.textContent).toBe("I build compilers.");
  });

  it("counts the answer clock from answerFrom", () => {
    vi.useFakeTimers({ now: 1_000_000 });
    show(running("answering", 0));
    const clock = () => view!.byTestId("mock-clock")?.textContent;
    expect(clock()).toBe("0:00");
    act(() => vi.advanceTimersByTime(65_000));
    expect(clock()).toBe("1:05");
  });

  it.each([
    { level: 0, width: "0%" },
    { level: 0.0004, width: "6%" },
    { level: 0.01, width: "30%" },
    { level: 0.5, width: "100%" },
  ])("draws the mic meter at $width for level $level", ({ level, width }) => {
    show(running("answering", 0, { level }));
    expect(view!.byTestId("mock-meter")?.style.width).toBe(width);
  });

  it("shows the controller's error during a run", () => {
    show(running("answering", 0, { error: "Zorv Cloud time is used up; further answers can’t be transcribed" }));
    expect(view!.byTestId("mock-error")?.textContent).toBe("Zorv Cloud time is used up; further answers can’t be transcribed");
  });
});

describe("reference section", () => {
  const hit = (question: string, score: number, prepared = false) => ({ question, baseName: "Backend", score, prepared });
  const withReference = (reference: ReferenceAnswer, names: string[] = ["Backend"]) => {
    show(running("answering", 0, { reference }), { knowledgeBaseNames: names });
    return view!.byTestId("mock-reference-source")?.textContent;
  };

  it.each([
    {
      name: "prepared first hit",
      hits: [hit("Tell me about yourself", 0.9, true), hit("Introduce yourself", 0.456)],
      names: ["Backend"],
      line: "Uses your prepared answer: Tell me about yourself（90%）; Introduce yourself（46%）",
    },
    {
      name: "related hits only",
      hits: [hit("x".repeat(50), 0.456)],
      names: ["Backend"],
      line: `No prepared answer; drawing on related Q&As: ${"x".repeat(40)}（46%）`,
    },
    {
      name: "no hits, libraries on",
      hits: [],
      names: ["Backend"],
      line: "Not covered by your answer libraries; the answer is improvised from your resume and JD.",
    },
    { name: "no hits, no libraries", hits: [], names: [], line: "Answer based on your resume and JD." },
  ])("source line: $name", ({ hits, names, line }) => {
    expect(withReference({ status: "done", text: "", hits }, names)).toBe(line);
  });

  it("joins hits with the full-width semicolon in Chinese", () => {
    setUiLanguage("zh");
    expect(withReference({ status: "done", text: "", hits: [hit("自我介绍", 0.8, true), hit("项目", 0.5)] })).toBe(
      "照准备好的回答：自我介绍（80%）；项目（50%）",
    );
  });

  it("is absent without a reference answer", () => {
    show(running("answering", 0));
    expect(view!.byTestId("mock-reference")).toBeNull();
  });

  it.each([
    { status: "error" as const, text: "", failed: true },
    { status: "error" as const, text: "Partial answer", failed: false },
    { status: "streaming" as const, text: "Half of it", failed: false },
  ])("opens on demand ($status, text $text)", ({ status, text: answer, failed }) => {
    withReference({ status, text: answer, hits: [] });
    expect(view!.byTestId("mock-reference-answer")).toBeNull();
    expect(view!.byTestId("mock-reference-failed")).toBeNull();
    click(button("Show reference answer"));
    if (failed) {
      expect(view!.byTestId("mock-reference-failed")?.textContent).toBe("Couldn’t generate the reference answer.");
    } else {
      const card = view!.byTestId("mock-reference-answer")!;
      expect(card.textContent).toContain(answer);
      expect(card.textContent).not.toContain("Tell me about yourself.");
    }
    click(button("Hide reference answer"));
    expect(view!.byTestId("mock-reference-answer")).toBeNull();
  });
});

describe("format helpers", () => {
  it.each([
    [null, 5000, "0:00"],
    [10_000, 9_000, "0:00"],
    [0, 59_999, "0:59"],
    [0, 600_000, "10:00"],
  ])("clock from %s at %s reads %s", (from, now, expected) => {
    expect(formatClock(from, now)).toBe(expected);
  });
});
