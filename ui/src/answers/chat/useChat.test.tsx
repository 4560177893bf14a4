import { act } from "react";
import { createRoot } from "react-dom/client";
import { expect, it } from "vitest";
import { makeDeps } from "./fakeChat.testutil";
import { useChat, type UseChatResult } from "./useChat";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

it("re-renders with the streamed answer and sends with the latest scenario and model", async () => {
  const { deps, model } = makeDeps();
  const seen: UseChatResult[] = [];
  function Probe({ chatModel }: { chatModel: string }) {
    seen.push(useChat({ deps, mode: "meeting", provider: "deepseek", model: chatModel }));
    return null;
  }
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Probe chatModel="deepseek-chat" />));
  expect(seen.at(-1)).toMatchObject({ messages: [], isLoading: false, failure: null, reading: null });

  await act(async () => root.render(<Probe chatModel="deepseek-reasoner" />));
  model.plans.push({ pieces: ["Hi", " there"] });
  await act(async () => {
    await seen.at(-1)!.sendMessage("你好");
  });
  expect(seen.at(-1)!.messages.map((m) => m.content)).toEqual(["你好", "Hi there"]);
  expect(seen.some((s) => s.isStreaming)).toBe(true);
  expect(model.requests[0].model).toBe("deepseek-reasoner");
  act(() => root.unmount());
});
