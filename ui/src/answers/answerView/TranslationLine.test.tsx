import { act, useState } from "react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { mount, type Mounted } from "../../base/lib/dom.testutil";

const fake = vi.hoisted(() => ({
  replies: new Map<string, string>(),
  asked: [] as string[],
  gate: Promise.resolve() as Promise<void>,
}));

vi.mock("../../live/pipeline", () => ({
  pickClassifierModel: () => ({ provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "k" }),
}));
vi.mock("../../services/providers", () => ({
  async *streamChat(request: { messages: Array<{ content: string }> }) {
    const question = /<question>(.*)<\/question>/.exec(request.messages[1].content)![1];
    fake.asked.push(question);
    await fake.gate;
    yield fake.replies.get(question) ?? "?";
  },
}));

const { TranslationLine } = await import("./TranslationLine");
const { useTranslationConfig } = await import("./translationConfig");

function Page({ text, enabled }: { text: string; enabled: boolean }) {
  useTranslationConfig(enabled, "deepseek", "deepseek-chat");
  return <TranslationLine text={text} />;
}

let view: Mounted | undefined;
beforeEach(() => {
  setUiLanguage("en");
  fake.asked = [];
  fake.replies = new Map([
    ["What is DMA?", '{"translation": "什么是 DMA？"}'],
    ["你好", '{"translation": "Hello"}'],
    ["What is OTA?", '{"translation": "What is OTA?"}'],
  ]);
});
afterEach(() => view?.unmount());

const settle = () => act(async () => {});

it("shows Translating… and then the translation with its language", async () => {
  let open!: () => void;
  fake.gate = new Promise((resolve) => (open = resolve));
  view = mount(<Page text="What is DMA?" enabled />);
  await settle();
  expect(view.byTestId("translation-pending")!.textContent).toBe("Translating…");
  open();
  await settle();
  const line = view.byTestId("translation")!;
  expect([line.textContent, line.lang, line.getAttribute("aria-label")]).toEqual(["什么是 DMA？", "zh-CN", "Translation"]);

  view.render(<Page text="你好" enabled />);
  await settle();
  expect([view.byTestId("translation")!.textContent, view.byTestId("translation")!.lang]).toEqual(["Hello", "en"]);
});

it("shows nothing for a Chinese target answered in English, or for text without a target", async () => {
  fake.gate = Promise.resolve();
  view = mount(<Page text="What is OTA?" enabled />);
  await settle();
  expect(view.container.textContent).toBe("");
  view.render(<Page text="123" enabled />);
  await settle();
  expect(view.container.textContent).toBe("");
  expect(fake.asked).toEqual(["What is OTA?"]);
});

it("switched off: no line and no request", async () => {
  fake.gate = Promise.resolve();
  fake.replies.set("你好吗", '{"translation": "How are you?"}');
  view = mount(<Page text="你好吗" enabled />);
  await settle();
  expect(view.byTestId("translation")).not.toBeNull();
  view.render(<Page text="你好吗" enabled={false} />);
  await settle();
  view.render(<Page text="Why this company?" enabled={false} />);
  await settle();
  expect(view.container.innerHTML).toBe("");
  expect(fake.asked).toEqual(["你好吗"]);
});

it("drops a result that arrives after the text changed", async () => {
  let open!: () => void;
  fake.gate = new Promise((resolve) => (open = resolve));
  fake.replies.set("Old question here", '{"translation": "旧问题"}');
  let setText!: (text: string) => void;
  function Changing() {
    const [text, set] = useState("Old question here");
    setText = set;
    return <Page text={text} enabled />;
  }
  view = mount(<Changing />);
  await settle();
  // Switch to a question translated earlier (cached), then let the old reply arrive.
  act(() => setText("What is DMA?"));
  await settle();
  open();
  await settle();
  expect(view.byTestId("translation")!.textContent).toBe("什么是 DMA？");
});
