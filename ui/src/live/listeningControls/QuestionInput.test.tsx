import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { QuestionInput, type QuestionInputProps } from "./QuestionInput";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = undefined;
});

const input = (props: Partial<QuestionInputProps>) => (
  <QuestionInput value="" onChange={() => {}} onSend={() => {}} isLoading={false} {...props} />
);
const box = () => view!.container.querySelector("textarea")!;
const send = () => view!.byTestId("question-send") as HTMLButtonElement | null;

function press(init: KeyboardEventInit): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true, ...init });
  act(() => void box().dispatchEvent(event));
  return event;
}

function paste(files: File[]): Event {
  const event = new Event("paste", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "clipboardData", { value: { files, getData: () => "" } });
  act(() => void box().dispatchEvent(event));
  return event;
}

describe("length limits", () => {
  it.each([
    [16000, "", "16000 / 20000", false, false],
    [16001, "Near the character limit", "16001 / 20000", false, false],
    [20000, "Character limit reached", "20000 / 20000", true, false],
    [20001, "Too long. Split it up, or use screenshots instead", "20001 / 20000", true, true],
  ])("length %i: warning %j", (length, warning, counter, red, sendDisabled) => {
    view = mount(input({ value: "a".repeat(length) }));
    const warn = view.byTestId("question-warning")!;
    const count = view.byTestId("question-counter")!;
    expect([warn.textContent, count.textContent]).toEqual([warning, counter]);
    expect(count.className).toContain(red ? "text-red-400" : length > 16000 ? "text-yellow-400" : "text-neutral-500");
    if (warning) expect(warn.className).toContain(red ? "text-red-400" : "text-yellow-400");
    expect(send()!.disabled).toBe(sendDisabled);
  });

  it("shows no counter for an empty box", () => {
    view = mount(input({}));
    expect(view.byTestId("question-counter")).toBeNull();
  });
});

describe("sending", () => {
  it("Enter sends and keeps the line break out; Shift+Enter and input-method Enter do not send", () => {
    const onSend = vi.fn();
    view = mount(input({ value: "hi", onSend }));
    expect(press({ shiftKey: true }).defaultPrevented).toBe(false);
    expect(press({ isComposing: true }).defaultPrevented).toBe(false);
    expect(onSend).not.toHaveBeenCalled();
    expect(press({}).defaultPrevented).toBe(true);
    expect(onSend).toHaveBeenCalledTimes(1);
  });

  it("Enter calls send even when the button is disabled, but not in a disabled box", () => {
    const onSend = vi.fn();
    view = mount(input({ value: "   ", onSend }));
    expect(send()!.disabled).toBe(true);
    press({});
    expect(onSend).toHaveBeenCalledTimes(1);
    view.render(input({ value: "hi", onSend, disabled: true }));
    press({});
    expect(onSend).toHaveBeenCalledTimes(1);
    expect(send()!.disabled).toBe(true);
  });

  it("an empty box can be sent with pages collected, with the extra-instructions placeholder", () => {
    view = mount(input({}));
    expect(box().placeholder).toBe("Ask a question, or paste a problem (text or image)");
    expect(box().getAttribute("aria-label")).toBe("Question");
    expect(send()!.disabled).toBe(true);
    view.render(input({ hasPages: true }));
    expect(box().placeholder).toBe("Extra instructions (optional), e.g. use Java");
    expect(send()!.disabled).toBe(false);
  });

  it("while loading, a stop button replaces send when a stop action is given", () => {
    const onStop = vi.fn();
    view = mount(input({ value: "hi", isLoading: true }));
    expect(send()!.disabled).toBe(true);
    view.render(input({ value: "hi", isLoading: true, onStop }));
    expect(send()).toBeNull();
    const stop = view.byTestId("question-stop")!;
    expect([stop.getAttribute("aria-label"), stop.title]).toEqual(["Stop generating", "Stop generating"]);
    click(stop);
    expect(onStop).toHaveBeenCalledTimes(1);
  });

  it("reports typed text", () => {
    const onChange = vi.fn();
    view = mount(input({ onChange }));
    const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
    act(() => {
      setter.call(box(), "abc");
      box().dispatchEvent(new Event("input", { bubbles: true }));
    });
    expect(onChange).toHaveBeenCalledWith("abc");
  });
});

describe("paste", () => {
  it("hands pasted images to the paste action instead of the box", () => {
    const onPasteImages = vi.fn();
    view = mount(input({ onPasteImages }));
    const shot = new File(["png"], "shot.png", { type: "image/png" });
    const note = new File(["txt"], "a.txt", { type: "text/plain" });
    expect(paste([note, shot]).defaultPrevented).toBe(true);
    expect(onPasteImages).toHaveBeenCalledWith([shot]);
  });

  it("pastes text normally when there is no image or no paste action", () => {
    const onPasteImages = vi.fn();
    view = mount(input({ onPasteImages }));
    expect(paste([]).defaultPrevented).toBe(false);
    expect(paste([new File(["t"], "a.txt", { type: "text/plain" })]).defaultPrevented).toBe(false);
    view.render(input({}));
    expect(paste([new File(["png"], "shot.png", { type: "image/png" })]).defaultPrevented).toBe(false);
    expect(onPasteImages).not.toHaveBeenCalled();
  });
});

it("grows with its content up to 200 px", () => {
  let content = 40;
  Object.defineProperty(HTMLTextAreaElement.prototype, "scrollHeight", { get: () => content, configurable: true });
  try {
    view = mount(input({ value: "a" }));
    expect(box().style.height).toBe("40px");
    content = 500;
    view.render(input({ value: "a\nb\nc" }));
    expect(box().style.height).toBe("200px");
  } finally {
    delete (HTMLTextAreaElement.prototype as { scrollHeight?: number }).scrollHeight;
  }
});
