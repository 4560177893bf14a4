import { describe, expect, it, vi } from "vitest";
import type { Conversation } from "../history";
import type { ScenarioId } from "../services/prompts";
import { conversationOps } from "./conversationOps";

const NOW = 100_000_000;
const MIN = 60_000;

/** The root's collaborators as recorded steps. */
function fixture({
  mode = "interview" as ScenarioId,
  updatedAt = NOW - 10 * MIN,
  messages = 2,
  currentId = "conv-1" as string | null,
} = {}) {
  const steps: string[] = [];
  const step = (name: string) => vi.fn(() => void steps.push(name));
  const conversation: Conversation = { id: "conv-1", title: "t", mode: "meeting", messages: [], createdAt: 0, updatedAt };
  const ops = conversationOps({
    chat: { messages: Array(messages).fill({}), clearMessages: step("clearMessages"), setMessages: step("setMessages") },
    history: {
      conversations: [conversation],
      currentConversationId: currentId,
      loadConversation: (id) => (id === conversation.id ? conversation : undefined),
      removeConversation: step("removeConversation"),
      startNewConversation: step("startNewConversation"),
    },
    listening: {
      transcriptCount: 0,
      resetSession: step("resetSession"),
      restoreSession: step("restoreSession"),
      startListening: vi.fn(async () => void steps.push("startListening")),
    },
    mode,
    setMode: vi.fn((m) => void steps.push(`setMode ${m}`)),
    resetPages: step("resetPages"),
    stopAudioCheck: vi.fn(async () => {
      await Promise.resolve();
      steps.push("audioCheckStopped");
    }),
    openLivePanel: step("openLivePanel"),
    closeHistory: step("closeHistory"),
    dismissRecent: step("dismissRecent"),
    now: () => NOW,
  });
  return { ops, steps };
}

const START_OVER = ["clearMessages", "startNewConversation", "resetSession", "resetPages"];

describe("conversation operations", () => {
  it.each([
    { name: "a conversation idle 31 minutes starts anew", updatedAt: NOW - 31 * MIN, before: START_OVER },
    { name: "one idle 29 minutes is continued", updatedAt: NOW - 29 * MIN, before: [] },
  ])("$name; listening starts after the audio check has stopped", async ({ updatedAt, before }) => {
    const { ops, steps } = fixture({ updatedAt });
    await ops.startLiveSession();
    expect(steps).toEqual([...before, "dismissRecent", "openLivePanel", "audioCheckStopped", "startListening"]);
  });

  it("starting from a scenario that is not live switches to the interview first", async () => {
    const { ops, steps } = fixture({ mode: "general", updatedAt: NOW - 40 * MIN });
    await ops.startLiveSession();
    expect(steps.slice(0, 5)).toEqual([...START_OVER, "setMode interview"]);
  });

  it("switching scenario keeps an empty screen as it is", () => {
    const { ops, steps } = fixture({ messages: 0 });
    ops.switchScenario("meeting");
    expect(steps).toEqual(["setMode meeting"]);
  });

  it("deleting the conversation on screen clears it first; another one is only removed", () => {
    const current = fixture();
    current.ops.deleteFromHistory("conv-1");
    expect(current.steps).toEqual(["resetSession", "clearMessages", "resetPages", "removeConversation"]);
    const other = fixture({ currentId: "conv-2" });
    other.ops.deleteFromHistory("conv-1");
    expect(other.steps).toEqual(["removeConversation"]);
  });

  it("opening a conversation restores it in its own scenario; a missing one changes nothing", () => {
    const { ops, steps } = fixture();
    expect(ops.openConversation("gone")).toBe(false);
    expect(steps).toEqual([]);
    expect(ops.openConversation("conv-1")).toBe(true);
    expect(steps).toEqual(["restoreSession", "resetPages", "setMessages", "setMode meeting", "closeHistory"]);
  });
});
