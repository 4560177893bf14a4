import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import type { Session } from "@supabase/supabase-js";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setSession } from "../../services/cloud/account";
import { setUiLanguage, type UiLanguage } from "../../base/i18n";
import { FeedbackDialog, feedbackMailLink, type FeedbackDeps } from "./index";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const SUPPORT = "help@zorv.example";
const EMAIL = "ada@example.com";

let root: Root;
let container: HTMLDivElement;
let deps: FeedbackDeps & { sendFeedback: ReturnType<typeof vi.fn>; openMailLink: ReturnType<typeof vi.fn> };
let onClose: ReturnType<typeof vi.fn<() => void>>;

function signIn(email = EMAIL): void {
  act(() => setSession({ access_token: "token", user: { email } } as unknown as Session));
}

function render(show: boolean): void {
  act(() => root.render(<FeedbackDialog show={show} onClose={onClose} deps={deps} />));
}

const q = (id: string) => container.querySelector<HTMLElement>(`[data-testid="${id}"]`);
const submitButton = () => q("feedback-submit") as HTMLButtonElement;
const textarea = () => container.querySelector("textarea")!;

function type(value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")!.set!;
  act(() => {
    setter.call(textarea(), value);
    textarea().dispatchEvent(new Event("input", { bubbles: true }));
  });
}

async function submit(): Promise<void> {
  await act(async () => submitButton().click());
}

function deferred() {
  let resolve!: () => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  setUiLanguage("en");
  deps = {
    sendFeedback: vi.fn(() => Promise.resolve()),
    openMailLink: vi.fn(() => Promise.resolve()),
    supportEmail: () => SUPPORT,
  };
  onClose = vi.fn<() => void>();
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  act(() => setSession(null));
});

describe("feedbackMailLink", () => {
  it.each<[UiLanguage, string]>([
    ["zh", "Zorv 反馈"],
    ["en", "Zorv feedback"],
  ])("uses the %s subject", (language, subject) => {
    setUiLanguage(language);
    expect(feedbackMailLink("  hi there \n", SUPPORT)).toBe(`mailto:${SUPPORT}?subject=${encodeURIComponent(subject)}&body=hi%20there`);
  });

  it("keeps only the first 1500 characters of the trimmed text", () => {
    const text = "  " + "a".repeat(1499) + "bc".repeat(750) + "  ";
    const body = new URL(feedbackMailLink(text, SUPPORT)).searchParams.get("body");
    expect(body).toBe("a".repeat(1499) + "b");
  });

  it("does not split an emoji at the cut", () => {
    const text = "a".repeat(1499) + "😀😀";
    const body = new URL(feedbackMailLink(text, SUPPORT)).searchParams.get("body");
    expect(body).toBe("a".repeat(1499) + "😀");
  });
});

describe("form face", () => {
  it.each<[UiLanguage, Record<string, string>]>([
    [
      "zh",
      {
        title: "问题反馈",
        label: "反馈内容",
        close: "关闭问题反馈",
        placeholder: "遇到了什么问题，或者希望增加什么功能？出错时请写下当时在做什么。",
        note: "请不要填写密码、API Key 等敏感信息。面试记录不会被上传。",
        via: `未登录 Zorv 云，将用邮件发送到 ${SUPPORT}`,
        button: "用邮件发送",
        viaSignedIn: `以 ${EMAIL} 提交，附带 App 版本号`,
        buttonSignedIn: "提交",
      },
    ],
    [
      "en",
      {
        title: "Feedback",
        label: "Feedback",
        close: "Close feedback",
        placeholder: "What went wrong, or what would you like added? For errors, describe what you were doing.",
        note: "Don’t include passwords, API keys or other secrets. Interview records are never uploaded.",
        via: `Not signed in to Zorv Cloud; this will be emailed to ${SUPPORT}`,
        button: "Send by email",
        viaSignedIn: `Sent as ${EMAIL}, with the app version`,
        buttonSignedIn: "Submit",
      },
    ],
  ])("shows the %s texts and switches them when the user signs in meanwhile", (language, t) => {
    setUiLanguage(language);
    render(true);
    expect(container.querySelector("h2")!.textContent).toBe(t.title);
    expect(container.querySelector("label")!.textContent).toBe(t.label);
    expect(container.querySelector(`[aria-label="${t.close}"]`)).not.toBeNull();
    expect(textarea().placeholder).toBe(t.placeholder);
    expect(textarea().rows).toBe(6);
    expect(container.textContent).toContain(t.note);
    expect(q("feedback-via")!.textContent).toBe(t.via);
    expect(submitButton().textContent).toBe(t.button);
    expect(q("feedback-count")!.textContent).toBe("0/4000");

    signIn();
    expect(q("feedback-via")!.textContent).toBe(t.viaSignedIn);
    expect(submitButton().textContent).toBe(t.buttonSignedIn);
  });

  it.each(["", "   ", " \n\t "])("keeps the button disabled for %j", (text) => {
    render(true);
    type(text);
    expect(submitButton().disabled).toBe(true);
  });

  it("caps the text at 4000 characters", async () => {
    signIn();
    render(true);
    expect(textarea().maxLength).toBe(4000);
    type("x".repeat(4100));
    expect(q("feedback-count")!.textContent).toBe("4000/4000");
    await submit();
    expect(deps.sendFeedback).toHaveBeenCalledWith("x".repeat(4000));
  });
});

describe("without a sign-in", () => {
  it("opens a mail link with the first 1500 characters and keeps the text", async () => {
    render(true);
    const text = " " + "m".repeat(3000) + " ";
    type(text);
    await submit();
    expect(deps.sendFeedback).not.toHaveBeenCalled();
    expect(deps.openMailLink).toHaveBeenCalledTimes(1);
    const link = deps.openMailLink.mock.calls[0][0] as string;
    expect(link.startsWith(`mailto:${SUPPORT}?subject=`)).toBe(true);
    expect(new URL(link).searchParams.get("body")).toBe("m".repeat(1500));
    expect(textarea().value).toBe(text);
    expect(q("feedback-sent")).toBeNull();
    expect(q("feedback-error")).toBeNull();
  });

  it.each<[UiLanguage, string]>([
    ["zh", `无法打开邮件程序，请直接发邮件到 ${SUPPORT}`],
    ["en", `Couldn’t open your mail app. Please email ${SUPPORT} directly`],
  ])("names the support address when the mail program cannot be opened (%s)", async (language, message) => {
    setUiLanguage(language);
    deps.openMailLink.mockRejectedValue("no handler");
    render(true);
    type("broken");
    await submit();
    expect(q("feedback-error")!.textContent).toBe(message);
    expect(textarea().value).toBe("broken");
  });
});

describe("signed in", () => {
  it.each<[UiLanguage, string, string]>([
    ["zh", EMAIL, `已收到，谢谢！如需进一步沟通，我们会发邮件到 ${EMAIL}。`],
    ["en", EMAIL, `Received, thank you! If we need to follow up we’ll email ${EMAIL}.`],
    ["zh", "", "已收到，谢谢！如需进一步沟通，我们会发邮件到 你的邮箱。"],
    ["en", "", "Received, thank you! If we need to follow up we’ll email you."],
  ])("sends the trimmed text and thanks the user (%s, %j)", async (language, email, thanks) => {
    setUiLanguage(language);
    signIn(email);
    render(true);
    type("  the answer froze  ");
    const pending = deferred();
    deps.sendFeedback.mockReturnValue(pending.promise);
    await submit();
    expect(deps.sendFeedback).toHaveBeenCalledWith("the answer froze");
    expect(submitButton().disabled).toBe(true);
    expect(submitButton().querySelector(".animate-spin")).not.toBeNull();

    await act(async () => pending.resolve());
    expect(q("feedback-sent")!.textContent).toBe(thanks);
    expect(container.querySelector("textarea")).toBeNull();
  });

  it("shows the failure under the text, keeps the text and allows another try", async () => {
    signIn();
    render(true);
    type("again");
    deps.sendFeedback.mockRejectedValueOnce(new Error("Submit failed. Check your network connection"));
    await submit();
    expect(q("feedback-error")!.textContent).toBe("Submit failed. Check your network connection");
    expect(textarea().value).toBe("again");
    expect(submitButton().disabled).toBe(false);
    expect(submitButton().querySelector(".animate-spin")).toBeNull();

    await submit();
    expect(deps.sendFeedback).toHaveBeenCalledTimes(2);
    expect(q("feedback-sent")).not.toBeNull();
  });

  it("shows the empty form again after a successful submit and a reopen", async () => {
    signIn();
    render(true);
    type("thanks");
    await submit();
    expect(q("feedback-sent")).not.toBeNull();
    render(false);
    render(true);
    expect(q("feedback-sent")).toBeNull();
    expect(textarea().value).toBe("");
  });
});

describe("opening and closing", () => {
  it("keeps the text but clears the error across a reopen", async () => {
    deps.openMailLink.mockRejectedValue(new Error("no handler"));
    render(true);
    type("draft");
    await submit();
    expect(q("feedback-error")).not.toBeNull();
    render(false);
    expect(container.innerHTML).toBe("");
    render(true);
    expect(q("feedback-error")).toBeNull();
    expect(textarea().value).toBe("draft");
  });

  it("takes Escape before other handlers and does not pass it on", () => {
    const other = vi.fn();
    window.addEventListener("keydown", other);
    document.addEventListener("keydown", other, true);
    render(true);
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();

    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    });
    expect(other).toHaveBeenCalledTimes(2);
    render(false);
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    expect(onClose).toHaveBeenCalledTimes(1);
    window.removeEventListener("keydown", other);
    document.removeEventListener("keydown", other, true);
  });

  it.each([
    ["the backdrop", () => q("feedback-backdrop")!, 1],
    ["the close button", () => container.querySelector<HTMLElement>('[aria-label="Close feedback"]')!, 1],
    ["inside the dialog", () => container.querySelector<HTMLElement>('[role="dialog"]')!, 0],
  ])("a click on %s closes it %i time(s)", (_where, target, times) => {
    render(true);
    act(() => target().click());
    expect(onClose).toHaveBeenCalledTimes(times);
  });
});
