import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import { ConversationStore, type HistoryBackend } from "./conversationStore";
import { useConversationHistory, type ConversationHistory } from "./useConversationHistory";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe("useConversationHistory", () => {
  it("loads once, then re-renders with saves", async () => {
    const files = [JSON.stringify({ id: "conv-1", title: "old", mode: "general", messages: [], createdAt: 1, updatedAt: 1 })];
    const invoke = vi.fn(async (cmd: string) => (cmd === "session_list" ? files : null));
    const log = () => ({ debug: vi.fn(), info: vi.fn(), warn: vi.fn(), error: vi.fn() });
    const backend: HistoryBackend = {
      isInShell: () => true,
      invoke,
      readLocal: () => null,
      writeLocal: () => {},
      removeLocal: () => {},
      keepLocalAside: () => undefined,
      notice: () => {},
      now: () => 5000,
      log: log(),
      hookLog: log(),
    };
    const store = new ConversationStore(backend);
    let seen: ConversationHistory | undefined;
    function Probe() {
      seen = useConversationHistory(store);
      return null;
    }
    const root = createRoot(document.createElement("div"));
    await act(async () =>
      root.render(
        <>
          <Probe />
          <Probe />
        </>,
      ),
    );
    expect(seen!.historyLoaded).toBe(true);
    expect(seen!.conversations.map((c) => c.id)).toEqual(["conv-1"]);
    expect(invoke.mock.calls.filter((c) => c[0] === "session_list")).toHaveLength(1);

    await act(async () => {
      seen!.saveCurrentConversation([{ id: "m1", role: "user", content: "什么是幂等" }], "general");
    });
    expect(seen!.currentConversationId).toBe("conv-5000");
    expect(seen!.conversations.map((c) => c.id)).toEqual(["conv-5000", "conv-1"]);
    act(() => root.unmount());
  });
});
