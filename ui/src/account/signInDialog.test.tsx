import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SignInRateLimitError } from "../services/cloud";
import { setUiLanguage } from "../base/i18n";
import { deferred, fakeCloud, mountPage, pasteInto, press, settle, SUPPORT, typeInto, type Page } from "./fakeCloud.testutil";
import { hasRememberedEmail, LAST_EMAIL_KEY, SignInDialog, type SignInDialogProps } from "./index";

let page: Page;
let cloud: ReturnType<typeof fakeCloud>;
let onClose: ReturnType<typeof vi.fn<() => void>>;

function render(props: Partial<SignInDialogProps> = {}): void {
  act(() => page.root.render(<SignInDialog show onClose={onClose} deps={cloud.deps} {...props} />));
}

const emailInput = () => document.querySelector<HTMLInputElement>('input[type="email"]');
const box = (n: number) => page.byLabel(`Code digit ${n}`) as HTMLInputElement;
const boxValues = () => [1, 2, 3, 4, 5, 6].map((n) => box(n).value).join(",");
const error = () => page.q("signin-error")?.textContent ?? null;
const resend = () => page.q("signin-resend") as HTMLButtonElement;

async function submitEmail(address: string): Promise<void> {
  typeInto(emailInput(), address);
  act(() => page.q("signin-send")!.click());
  await settle();
}

beforeEach(() => {
  vi.useFakeTimers();
  setUiLanguage("en");
  localStorage.clear();
  cloud = fakeCloud();
  onClose = vi.fn<() => void>();
  page = mountPage();
});
afterEach(() => {
  page.unmount();
  vi.useRealTimers();
});

describe("address step", () => {
  it.each(["ada@example", "ada@examplecom", "ada lovelace@example.com", "ada@exa mple.com", "@example.com", ""])(
    "refuses %j before any request",
    async (address) => {
      render();
      await submitEmail(address);
      expect(error()).toBe("Enter a valid email address");
      expect(cloud.deps.sendSignInCode).not.toHaveBeenCalled();
      // Typing again clears the complaint.
      typeInto(emailInput(), "a");
      expect(error()).toBeNull();
    },
  );

  it("pre-fills the remembered address and focuses the field 50 ms after opening", () => {
    localStorage.setItem(LAST_EMAIL_KEY, "old@example.com");
    render();
    expect(emailInput()!.value).toBe("old@example.com");
    act(() => vi.advanceTimersByTime(49));
    expect(document.activeElement).not.toBe(emailInput());
    act(() => vi.advanceTimersByTime(1));
    expect(document.activeElement).toBe(emailInput());
  });

  it("sends to the trimmed address, remembers it and moves to the code step", async () => {
    render();
    expect(hasRememberedEmail()).toBe(false);
    await submitEmail("  ada@example.com ");
    expect(cloud.deps.sendSignInCode).toHaveBeenCalledWith("ada@example.com");
    expect(localStorage.getItem(LAST_EMAIL_KEY)).toBe("ada@example.com");
    expect(hasRememberedEmail()).toBe(true);
    expect(page.q("signin-subtitle")!.textContent).toBe("Code sent to ada@example.com");
    expect(document.activeElement).toBe(box(1));
    expect(page.text()).toContain(`The email comes from ${SUPPORT}; check your spam folder`);
  });

  it("shows any other send failure on the address step and does not remember the address", async () => {
    cloud.deps.sendSignInCode.mockRejectedValueOnce(new Error("Network error. Check your connection and try again"));
    render();
    await submitEmail("ada@example.com");
    expect(error()).toBe("Network error. Check your connection and try again");
    expect(emailInput()).not.toBeNull();
    expect(localStorage.getItem(LAST_EMAIL_KEY)).toBeNull();
  });
});

describe("resend timing", () => {
  it("counts down 60 s after a successful send, then allows one more send", async () => {
    render();
    await submitEmail("ada@example.com");
    expect(resend().textContent).toBe("Resend in 60s");
    expect(resend().disabled).toBe(true);
    act(() => vi.advanceTimersByTime(59_000));
    expect(resend().textContent).toBe("Resend in 1s");
    act(() => vi.advanceTimersByTime(1_000));
    expect(resend().textContent).toBe("Resend code");
    expect(resend().disabled).toBe(false);
    act(() => resend().click());
    await settle();
    expect(cloud.deps.sendSignInCode).toHaveBeenCalledTimes(2);
    expect(resend().textContent).toBe("Resend in 60s");
  });

  it("a rate-limited first send still shows the code step, counting down the wait, without an error", async () => {
    cloud.deps.sendSignInCode.mockRejectedValueOnce(new SignInRateLimitError(37));
    render();
    await submitEmail("ada@example.com");
    expect(box(1)).not.toBeNull();
    expect(resend().textContent).toBe("Resend in 37s");
    expect(error()).toBeNull();
  });

  it("a rate-limited resend on the code step shows the wait and restarts the countdown from it", async () => {
    render();
    await submitEmail("ada@example.com");
    act(() => vi.advanceTimersByTime(60_000));
    cloud.deps.sendSignInCode.mockRejectedValueOnce(new SignInRateLimitError(12));
    act(() => resend().click());
    await settle();
    expect(error()).toBe("Too many requests. Try again in 12 seconds");
    expect(resend().textContent).toBe("Resend in 12s");
  });

  it("'Change email' goes back to the address step and clears the error", async () => {
    render();
    await submitEmail("ada@example.com");
    cloud.deps.verifySignInCode.mockRejectedValueOnce(new Error("The code is wrong or has expired"));
    pasteInto(box(1), "111111");
    await settle();
    expect(error()).not.toBeNull();
    act(() => page.q("signin-change-email")!.click());
    expect(emailInput()!.value).toBe("ada@example.com");
    expect(error()).toBeNull();
  });
});

describe("code entry", () => {
  beforeEach(async () => {
    render();
    await submitEmail("ada@example.com");
  });

  it.each([
    ["six digits with blanks pasted into the third box", 3, "12 34 56"],
    ["eight digits pasted into the fourth box", 4, "12345678"],
  ])("%s fill all boxes from the first and verify at once", async (_, n, text) => {
    pasteInto(box(n), text);
    expect(cloud.deps.verifySignInCode).toHaveBeenCalledWith("ada@example.com", "123456");
  });

  it("several digits arriving in the fourth box fill boxes 4 to 6 with the first three", () => {
    typeInto(box(4), "98765");
    expect(boxValues()).toBe(",,,9,8,7");
    expect(cloud.deps.verifySignInCode).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(box(6));
  });

  it("ignores input without digits and moves on after each typed digit", () => {
    typeInto(box(1), "x");
    expect(boxValues()).toBe(",,,,,");
    typeInto(box(1), "4");
    expect(document.activeElement).toBe(box(2));
    typeInto(box(2), "2");
    expect(boxValues()).toBe("4,2,,,,");
    expect(document.activeElement).toBe(box(3));
  });

  it("Backspace clears the box, or the previous one when empty; arrows stay inside the row", () => {
    typeInto(box(1), "12");
    expect(document.activeElement).toBe(box(3));
    press(box(3), "Backspace");
    expect(boxValues()).toBe("1,,,,,");
    expect(document.activeElement).toBe(box(2));
    press(box(2), "Backspace");
    expect(boxValues()).toBe(",,,,,");
    expect(document.activeElement).toBe(box(1));
    press(box(1), "ArrowLeft");
    expect(document.activeElement).toBe(box(1));
    act(() => box(6).focus());
    press(box(6), "ArrowRight");
    expect(document.activeElement).toBe(box(6));
  });

  it("a wrong code shows the message, clears the boxes and focuses the first", async () => {
    const answer = deferred();
    cloud.deps.verifySignInCode.mockReturnValueOnce(answer.promise);
    pasteInto(box(1), "123456");
    expect(page.q("signin-status")!.textContent).toBe("Verifying…");
    expect(box(1).disabled).toBe(true);
    await act(async () => answer.reject(new Error("The code is wrong or has expired")));
    expect(error()).toBe("The code is wrong or has expired");
    expect(boxValues()).toBe(",,,,,");
    expect(document.activeElement).toBe(box(1));
    expect(box(1).className).toContain("border-red-400");
    // The next digits start afresh and clear the error.
    typeInto(box(1), "7");
    expect(error()).toBeNull();
  });
});

describe("after verification", () => {
  async function signIn(props: Partial<SignInDialogProps>): Promise<void> {
    render(props);
    await submitEmail("ada@example.com");
    pasteInto(box(1), "123456");
    await settle();
  }

  it("closes itself 1.5 s later when the cloud is already in use", async () => {
    await signIn({ usingCloud: true, onSwitchToCloud: vi.fn() });
    expect(cloud.deps.refreshAccount).toHaveBeenCalled();
    expect(page.text()).toContain("Welcome to Zorv");
    act(() => vi.advanceTimersByTime(1499));
    expect(onClose).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("stays with the switch offer while own keys are in use", async () => {
    const onSwitchToCloud = vi.fn();
    await signIn({ usingCloud: false, onSwitchToCloud });
    act(() => vi.advanceTimersByTime(5000));
    expect(onClose).not.toHaveBeenCalled();
    act(() => page.q("signin-switch")!.click());
    expect(onSwitchToCloud).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows the whole minutes left once the balance is known", async () => {
    await signIn({ usingCloud: false, onSwitchToCloud: vi.fn() });
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: 60.5 });
    expect(page.q("signin-balance")!.textContent).toBe("1 minute of listening time left");
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: 1799 });
    expect(page.q("signin-balance")!.textContent).toBe("29 minutes of listening time left");
    setUiLanguage("zh");
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: 1800 });
    expect(page.q("signin-balance")!.textContent).toBe("剩余时长 30 分钟");
  });
});

describe("closing", () => {
  it("Escape closes and is not passed on to other handlers", () => {
    const outer = vi.fn();
    window.addEventListener("keydown", outer);
    render();
    press(document.body, "Escape");
    window.removeEventListener("keydown", outer);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });

  it("cannot be closed while a request is running", async () => {
    const answer = deferred();
    cloud.deps.sendSignInCode.mockReturnValueOnce(answer.promise);
    render();
    await submitEmail("ada@example.com");
    press(document.body, "Escape");
    act(() => page.q("signin-backdrop")!.click());
    act(() => page.byLabel("Close sign-in")!.click());
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => answer.resolve());
    act(() => page.q("signin-backdrop")!.click());
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("reopening starts on the address step with the address kept", async () => {
    render();
    await submitEmail("ada@example.com");
    render({ show: false });
    render({ show: true });
    expect(emailInput()!.value).toBe("ada@example.com");
  });
});
