import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatMessage } from "../../history";
import { setUiLanguage } from "../../base/i18n";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { MessageList, type MessageListProps } from "./MessageList";
import { markdownRenderer } from "./GfmMarkdown";

// Drawn as after start: the Markdown renderer runs once the first screen has painted.
beforeAll(() => markdownRenderer.load());

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.useRealTimers();
});

const messages: ChatMessage[] = [
  { id: "u1", role: "user", content: "line one\n<b>line two</b>" },
  { id: "a1", role: "assistant", content: "**Opener**\n- point\n\n```ts\nconst x = 1;\n```" },
];
const list = (props: Partial<MessageListProps>) => (
  <MessageList messages={[]} currentMode="general" isStreaming={false} onCopyMessage={() => {}} {...props} />
);

it.each([
  ["interview", "Questions from the interviewer and suggested replies appear here"],
  ["meeting", "Questions from the client and suggested replies appear here"],
  ["general", "Type a question to start"],
] as const)("the empty %s list explains itself", (mode, notice) => {
  view = mount(list({ currentMode: mode }));
  const paragraphs = view.all('[data-testid="messages-empty"] p').map((p) => p.textContent);
  expect(paragraphs).toEqual([notice, "Or type or paste a question below"]);
});

it("offers listening and screenshot solving in an empty live list when the actions are given", () => {
  const onStartListening = vi.fn();
  const onScreenshot = vi.fn();
  view = mount(list({ currentMode: "interview", onStartListening, onScreenshot }));
  const buttons = view.all("button");
  expect(buttons.map((b) => b.textContent)).toEqual(["Live listening", "Solve from screenshotCtrl+Shift+1"]);
  click(buttons[0]);
  click(buttons[1]);
  expect([onStartListening.mock.calls.length, onScreenshot.mock.calls.length]).toEqual([1, 1]);
});

it("shows user text as written and general answers as Markdown without HTML", () => {
  view = mount(
    list({ messages: [messages[0], { id: "a2", role: "assistant", content: "> quoted <i>x</i>\n\n`inline` and\n\n```js\nblock()\n```" }] }),
  );
  const [user, answer] = view.all('[data-testid="message"]');
  expect(user.querySelector("p")!.textContent).toBe("line one\n<b>line two</b>");
  expect(user.querySelector("b")).toBeNull();
  expect(answer.querySelector("blockquote")!.textContent!.trim()).toBe("quoted <i>x</i>");
  expect(answer.querySelector("i")).toBeNull();
  expect(answer.querySelector("pre code")!.textContent).toBe("block()\n");
  expect(answer.querySelector("p > code")!.textContent).toBe("inline");
});

it("renders live answers as cards, streaming only the last message", () => {
  view = mount(list({ messages, currentMode: "interview", isStreaming: true }));
  const card = view.byTestId("answer-card")!;
  expect(card.dataset.streaming).toBe("true");
  expect(view.byTestId("answer-question")).toBeNull();
  expect(card.querySelector('[data-testid="answer-opener"]')!.textContent).toBe("Opener");
  expect(card.querySelector('[data-testid="code-block"]')).not.toBeNull();
});

it("copies an assistant message and confirms for 2 s; a failed copy shows no check", async () => {
  vi.useFakeTimers();
  const onCopyMessage = vi.fn(async () => true);
  view = mount(list({ messages, onCopyMessage }));
  const copy = view.byTestId("message-copy")!;
  expect(view.all('[data-testid="message-copy"]')).toHaveLength(1);
  expect(copy.getAttribute("aria-label")).toBe("Copy message");
  await act(async () => copy.click());
  expect(onCopyMessage).toHaveBeenCalledWith(messages[1].content);
  expect(copy.dataset.copied).toBe("true");
  await act(() => vi.advanceTimersByTimeAsync(2000));
  expect(copy.dataset.copied).toBe("false");

  onCopyMessage.mockResolvedValue(false);
  await act(async () => copy.click());
  expect(copy.dataset.copied).toBe("false");
});

it("highlights a focused message for 1.5 s", async () => {
  vi.useFakeTimers();
  view = mount(list({ messages }));
  view.render(list({ messages, focus: { id: "u1" } }));
  const item = () => view!.container.querySelector<HTMLElement>('[data-message-id="u1"]')!;
  expect(item().dataset.highlighted).toBe("true");
  await act(() => vi.advanceTimersByTimeAsync(1500));
  expect(item().dataset.highlighted).toBe("false");
});

it("follows the end only while the user stays near the bottom", () => {
  view = mount(list({ messages: messages.slice(0, 1), isStreaming: true }));
  const scroller = view.byTestId("message-list")!;
  let height = 1000;
  Object.defineProperty(scroller, "scrollHeight", { get: () => height, configurable: true });
  Object.defineProperty(scroller, "clientHeight", { get: () => 300, configurable: true });

  const stream = (content: string) => list({ messages: [messages[0], { id: "a1", role: "assistant", content }], isStreaming: true });
  view.render(stream("a"));
  expect(scroller.scrollTop).toBe(1000);

  // Scrolled up by more than 60 px: streaming no longer moves the list.
  scroller.scrollTop = 600;
  act(() => scroller.dispatchEvent(new Event("scroll")));
  height = 1200;
  view.render(stream("ab"));
  expect(scroller.scrollTop).toBe(600);

  // Back within 60 px of the end: following again.
  scroller.scrollTop = 850;
  act(() => scroller.dispatchEvent(new Event("scroll")));
  height = 1400;
  view.render(stream("abc"));
  expect(scroller.scrollTop).toBe(1400);
});

describe("a long list", () => {
  const many: ChatMessage[] = Array.from({ length: 300 }, (_, i) => ({
    id: `m${i}`,
    role: i % 2 ? "assistant" : "user",
    content: `message ${i}`,
  }));
  const drawnIds = () => view!.all("[data-message-id]").map((m) => m.dataset.messageId);
  /** Gives the scroller the geometry jsdom lacks and reports a scroll to `top`. */
  const scrollTo = (top: number) => {
    const scroller = view!.byTestId("message-list")!;
    Object.defineProperty(scroller, "scrollHeight", { get: () => 60000, configurable: true });
    Object.defineProperty(scroller, "clientHeight", { get: () => 500, configurable: true });
    scroller.scrollTop = top;
    act(() => scroller.dispatchEvent(new Event("scroll")));
  };

  it("draws only the messages near the view: the end while following, the start once scrolled there", () => {
    view = mount(list({ messages: many }));
    const atEnd = drawnIds();
    expect(atEnd.length).toBeGreaterThan(0);
    expect(atEnd.length).toBeLessThan(20);
    expect(atEnd).toEqual(many.slice(300 - atEnd.length).map((m) => m.id));
    // The space of the messages left out stays, so the scroll bar is that of the whole list.
    expect(parseFloat(view.byTestId("messages-before")!.style.height)).toBeGreaterThan(20000);

    scrollTo(0);
    const atStart = drawnIds();
    expect(atStart).toEqual(many.slice(0, atStart.length).map((m) => m.id));
    expect(atStart.length).toBeLessThan(20);
    expect(view.byTestId("messages-before")!.style.height).toBe("0px");
  });

  it("scrolls a focused message that is not drawn into the drawn part and highlights it", () => {
    view = mount(list({ messages: many }));
    expect(drawnIds()).not.toContain("m0");
    view.render(list({ messages: many, focus: { id: "m0" } }));
    const scroller = view.byTestId("message-list")!;
    expect(scroller.scrollTop).toBeLessThan(100);
    scrollTo(scroller.scrollTop);
    expect(drawnIds()[0]).toBe("m0");
    expect(view.container.querySelector<HTMLElement>('[data-message-id="m0"]')!.dataset.highlighted).toBe("true");
  });
});
