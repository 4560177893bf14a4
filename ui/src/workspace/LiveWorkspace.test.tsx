import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../answerView/dom.testutil";
import { initialAudioCheckState } from "../audioCheck";
import { setUiLanguage } from "../i18n";
import { IDLE_TURN } from "../live/controller";
import type { LiveWorkspaceInputs } from "./inputs";
import { LiveWorkspace } from "./LiveWorkspace";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

function props(over: Partial<LiveWorkspaceInputs> = {}): LiveWorkspaceInputs {
  return {
    isListening: false,
    deviceInfo: "",
    error: null,
    level: 0,
    selfLevel: 0,
    recordingSelf: false,
    quotaExhausted: false,
    turn: IDLE_TURN,
    questions: [],
    pairs: [],
    streaming: false,
    pairIndex: null,
    fontScale: 1,
    opacity: 1,
    clickThrough: false,
    layout: "hud",
    scenario: "interview",
    quality: undefined,
    cloudBalanceSeconds: undefined,
    capturing: false,
    preflight: {
      audio: { ...initialAudioCheckState(), start: vi.fn(), stop: vi.fn() },
      profile: { resume: "", jobDescription: "" },
      account: { kind: "byok" },
      profiles: [],
      activeProfileId: "default",
      onLogin: vi.fn(),
      onMockInterview: vi.fn(),
      onSwitchProfile: vi.fn(),
    },
    summary: { conversation: null, onOpenReview: vi.fn(), onNewSession: vi.fn(), onOpenRecords: vi.fn() },
    listeningSettings: { language: "zh", onLanguageChange: vi.fn(), autoAsk: true, onAutoAskChange: vi.fn() },
    onStart: vi.fn(),
    onStop: vi.fn(),
    onCommitNow: vi.fn(),
    onDiscard: vi.fn(),
    onAsk: vi.fn(),
    onClearQuestions: vi.fn(),
    onOpenSettings: vi.fn(),
    onPairIndexChange: vi.fn(),
    onFontScaleChange: vi.fn(),
    onOpacityChange: vi.fn(),
    onToggleClickThrough: vi.fn(),
    onShowChat: vi.fn(),
    onLayoutChange: vi.fn(),
    onFocusQuestion: vi.fn(),
    onScreenshot: vi.fn(),
    onAddPage: vi.fn(),
    onQualityChange: vi.fn(),
    ...over,
  };
}

describe("LiveWorkspace", () => {
  it("shows the cloud balance and the low-balance notice only up to 300 s, never when used up", () => {
    view = mount(<LiveWorkspace {...props({ cloudBalanceSeconds: 300 })} />);
    expect(view.byTestId("live-low-balance")).not.toBeNull();
    view.render(<LiveWorkspace {...props({ cloudBalanceSeconds: 301 })} />);
    expect(view.byTestId("live-low-balance")).toBeNull();
    view.render(<LiveWorkspace {...props({ cloudBalanceSeconds: 0 })} />);
    expect(view.byTestId("cloud-balance")?.textContent).toBe("0 min");
    expect(view.byTestId("cloud-balance")?.className).toContain("text-red-400");
    expect(view.byTestId("live-low-balance")).toBeNull();
  });

  it("offers submit and discard while a turn is active; submit needs text", () => {
    const p = props({ isListening: true, turn: { turnId: 1, state: "speaking", text: "", pending: 1, speculating: false } });
    view = mount(<LiveWorkspace {...p} />);
    expect(view.byTestId("live-heard")?.textContent).toBe("Recognizing…");
    const submit = view.all("button").find((b) => b.textContent === "Submit now") as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    expect(submit.title).toBe("Submit now (Ctrl+Shift+Space)");
    view.render(<LiveWorkspace {...p} turn={{ turnId: 1, state: "paused", text: "so", pending: 0, speculating: true }} />);
    expect(view.byTestId("live-heard")?.textContent).toBe("so · answer ready soon");
    view.all("button").find((b) => b.textContent === "Discard")!.click();
    expect(p.onDiscard).toHaveBeenCalled();
  });

  it("nests each answer under the record of its turn and marks the one still being written", () => {
    const record = (turnId: number) => ({
      turnId,
      text: "q?",
      question: "q?",
      status: "answered" as const,
      commitReason: "silence" as const,
      committedAt: 0,
      metrics: { turnId, text: "q?" },
    });
    // Turn 2 asked the same words as turn 3; the answers follow the turn ids, not the text.
    const pairs = [
      { id: "a2", question: "q?", answer: "**two**", turnId: 2 },
      { id: "typed", question: "typed", answer: "x" },
      { id: "a3", question: "q?", answer: "**three**", turnId: 3 },
    ];
    view = mount(<LiveWorkspace {...props({ questions: [record(2), record(3), record(4)], pairs, streaming: true })} />);
    const answers = view.all('[data-testid="answer"]').map((el) => ({
      under: el.closest('[data-testid="question-record"]')?.getAttribute("data-turn-id"),
      text: el.textContent,
      streaming: el.dataset.streaming,
    }));
    expect(answers).toEqual([
      { under: "2", text: expect.stringContaining("two"), streaming: "false" },
      { under: "3", text: expect.stringContaining("three"), streaming: "true" },
    ]);
  });
});
