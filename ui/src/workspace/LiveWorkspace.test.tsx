import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../answerView/dom.testutil";
import { setUiLanguage } from "../i18n";
import { initialListeningState } from "../live/controller";
import type { ListeningState } from "../live";
import { LiveWorkspace, type LiveWorkspaceProps } from "./LiveWorkspace";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

function props(state: Partial<ListeningState>, over: Partial<LiveWorkspaceProps> = {}): LiveWorkspaceProps {
  return {
    state: { ...initialListeningState(), ...state },
    ready: true,
    answerOf: () => undefined,
    streamingId: undefined,
    fontScale: 1,
    onStart: vi.fn(),
    onStop: vi.fn(),
    onCommitNow: vi.fn(),
    onDiscard: vi.fn(),
    onAsk: vi.fn(),
    onFocusQuestion: vi.fn(),
    onStopAnswer: vi.fn(),
    onOpenSettings: vi.fn(),
    ...over,
  };
}

describe("LiveWorkspace", () => {
  it("shows the cloud balance and the low-balance notice only up to 300 s, never when used up", () => {
    view = mount(<LiveWorkspace {...props({}, { cloudBalanceSeconds: 300 })} />);
    expect(view.byTestId("live-low-balance")).not.toBeNull();
    view.render(<LiveWorkspace {...props({}, { cloudBalanceSeconds: 301 })} />);
    expect(view.byTestId("live-low-balance")).toBeNull();
    view.render(<LiveWorkspace {...props({}, { cloudBalanceSeconds: 0 })} />);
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
    view.render(<LiveWorkspace {...p} state={{ ...p.state, turn: { turnId: 1, state: "paused", text: "so", pending: 0, speculating: true } }} />);
    expect(view.byTestId("live-heard")?.textContent).toBe("so · answer ready soon");
    view.all("button").find((b) => b.textContent === "Discard")!.click();
    expect(p.onDiscard).toHaveBeenCalled();
  });

  it("nests each answer under its record and marks the streaming one", () => {
    const record = { turnId: 3, text: "q?", question: "q?", status: "answered" as const, commitReason: "silence" as const, committedAt: 0, metrics: { turnId: 3, text: "q?" } };
    const answer = { id: "a3", role: "assistant" as const, content: "**A**" };
    view = mount(<LiveWorkspace {...props({ questions: [record] }, { answerOf: (id) => (id === 3 ? answer : undefined), streamingId: "a3" })} />);
    const el = view.byTestId("answer")!;
    expect(el.closest('[data-testid="question-record"]')?.getAttribute("data-turn-id")).toBe("3");
    expect(el.dataset.streaming).toBe("true");
    expect(view.byTestId("answer-stop")).not.toBeNull();
  });
});
