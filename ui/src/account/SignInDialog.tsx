import { X } from "lucide-react";
import { Dialog, DialogClose } from "../base/lib";
import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { SignInRateLimitError } from "../services/cloud";
import { bilingual_text, useUiLanguage } from "../base/i18n";
import { CODE_LENGTH, emptyCode, enterDigits, isComplete } from "./codeEntry";
import { CodeStep } from "./CodeStep";
import { defaultAccountDeps, type AccountDeps } from "./deps";
import { DoneStep } from "./DoneStep";
import { EmailStep } from "./EmailStep";
import { isValidEmail } from "./format";
import { useLegalViews, type LegalDoc } from "./legal";
import { rememberEmail, rememberedEmail } from "./rememberedEmail";
import { useAccount } from "./useAccount";

export type SignInStep = "email" | "code" | "done";

/** The backend lets a new code be requested this long after a successful send. */
export const RESEND_WAIT_SECONDS = 60;
const AUTO_CLOSE_MS = 1500;
const EMAIL_FOCUS_DELAY_MS = 50;

export interface SignInDialogProps {
  show: boolean;
  onClose: () => void;
  /** Answers and transcription both already use the cloud. */
  usingCloud?: boolean;
  onSwitchToCloud?: () => void;
  deps?: AccountDeps;
}

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

/**
 * Sign-in by a one-time code sent by e-mail (new addresses get an account). The component keeps
 * its state while hidden, so the address typed earlier is still there next time.
 */
export function SignInDialog({ show, onClose, usingCloud = true, onSwitchToCloud, deps = defaultAccountDeps }: SignInDialogProps) {
  useUiLanguage();
  const { LegalLinks, LegalDocumentDialog } = useLegalViews();
  const account = useAccount(deps);
  const [step, setStep] = useState<SignInStep>("email");
  const [email, setEmail] = useState(rememberedEmail);
  const [boxes, setBoxes] = useState(emptyCode);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [countdown, setCountdown] = useState(0);
  const [offerSwitch, setOfferSwitch] = useState(false);
  const [legalDoc, setLegalDoc] = useState<LegalDoc>();
  const [focusRequest, setFocusRequest] = useState<{ box: number }>();
  const [shownBefore, setShownBefore] = useState(false);
  const titleId = useId();

  // Handlers read these synchronously: two events may arrive before React re-renders.
  const busyRef = useRef(false);
  const stepRef = useRef(step);
  stepRef.current = step;
  const boxesRef = useRef(boxes);
  boxesRef.current = boxes;
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  const emailInput = useRef<HTMLInputElement>(null);
  const boxInputs = useRef<(HTMLInputElement | null)[]>([]);

  // Opening starts on the address step; done during render so no old step or error flashes.
  if (show !== shownBefore) {
    setShownBefore(show);
    if (show) {
      setStep("email");
      setBoxes(emptyCode());
      setError("");
      setBusy(false);
      setLegalDoc(undefined);
    }
  }

  useEffect(() => {
    if (!show) return;
    const timer = setTimeout(() => emailInput.current?.focus(), EMAIL_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [show]);

  // Boxes are disabled while busy and cannot take the focus until the request is over.
  useEffect(() => {
    if (!focusRequest || busy) return;
    boxInputs.current[focusRequest.box]?.focus();
    setFocusRequest(undefined);
  }, [focusRequest, busy]);

  // One tick a second while counting; a new wait only changes the value the ticks count down.
  const counting = countdown > 0;
  useEffect(() => {
    if (!counting) return;
    const timer = setInterval(() => setCountdown((left) => Math.max(0, left - 1)), 1000);
    return () => clearInterval(timer);
  }, [counting]);

  useEffect(() => {
    if (!show || step !== "done" || offerSwitch) return;
    const timer = setTimeout(() => onCloseRef.current(), AUTO_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [show, step, offerSwitch]);

  if (!show) return null;

  const address = email.trim();

  function close() {
    // A request in flight must end in "done" or an error the user sees.
    if (!busyRef.current) onClose();
  }

  function startBusy() {
    busyRef.current = true;
    setBusy(true);
    setError("");
  }

  function endBusy() {
    busyRef.current = false;
    setBusy(false);
  }

  function showCodeStep() {
    setStep("code");
    setBoxes(emptyCode());
    setFocusRequest({ box: 0 });
  }

  async function sendCode() {
    if (busyRef.current) return;
    if (!isValidEmail(address)) {
      setError(bilingual_text("请输入有效的邮箱地址", "Enter a valid email address"));
      return;
    }
    startBusy();
    try {
      await deps.sendSignInCode(address);
      rememberEmail(address);
      setCountdown(RESEND_WAIT_SECONDS);
      showCodeStep();
    } catch (failure) {
      if (failure instanceof SignInRateLimitError) {
        // A code sent moments ago may still be on its way, so the first send goes on to the code.
        setCountdown(failure.retryAfter);
        if (stepRef.current === "email") showCodeStep();
        else setError(failure.message);
      } else {
        setError(messageOf(failure));
      }
    } finally {
      endBusy();
    }
  }

  async function verify(code: string) {
    startBusy();
    try {
      await deps.verifySignInCode(address, code);
      void deps.refreshAccount();
      setOfferSwitch(onSwitchToCloud !== undefined && !usingCloud);
      setStep("done");
    } catch (failure) {
      setError(messageOf(failure));
      setBoxes(emptyCode());
      setFocusRequest({ box: 0 });
    } finally {
      endBusy();
    }
  }

  function enterCode(start: number, text: string) {
    const entry = enterDigits(boxesRef.current, start, text);
    if (!entry) return;
    boxesRef.current = entry.boxes;
    setBoxes(entry.boxes);
    setError("");
    if (isComplete(entry.boxes) && !busyRef.current) void verify(entry.boxes.join(""));
    else setFocusRequest({ box: Math.min(entry.last + 1, CODE_LENGTH - 1) });
  }

  function onBoxKey(index: number, event: KeyboardEvent<HTMLInputElement>) {
    const focusBox = (box: number) => boxInputs.current[box]?.focus();
    if (event.key === "Backspace") {
      event.preventDefault();
      const next = [...boxesRef.current];
      if (next[index] !== "") {
        next[index] = "";
      } else if (index > 0) {
        next[index - 1] = "";
        focusBox(index - 1);
      }
      boxesRef.current = next;
      setBoxes(next);
    } else if (event.key === "ArrowLeft") {
      event.preventDefault();
      focusBox(Math.max(0, index - 1));
    } else if (event.key === "ArrowRight") {
      event.preventDefault();
      focusBox(Math.min(CODE_LENGTH - 1, index + 1));
    }
  }

  const closeLabel = bilingual_text("关闭登录窗口", "Close sign-in");

  return (
    <>
      <Dialog
        open
        onClose={close}
        // A document opened from the dialog's links closes first.
        onEscape={() => (legalDoc ? setLegalDoc(undefined) : close())}
        layer={60}
        backdropTestId="signin-backdrop"
        titleId={titleId}
        animated
        className="relative w-full max-w-[24rem] p-6"
      >
        <DialogClose
          label={closeLabel}
          title={closeLabel}
          className="absolute top-4 right-4 rounded-md p-1 text-neutral-400 hover:text-neutral-100"
        >
          <X aria-hidden="true" className="h-4 w-4" />
        </DialogClose>

        {step === "done" ? (
          <div id={titleId}>
            <DoneStep
              account={account}
              offerSwitch={offerSwitch}
              onSwitch={() => {
                onSwitchToCloud?.();
                onClose();
              }}
              onKeep={onClose}
            />
          </div>
        ) : (
          <>
            <div className="mb-5 flex flex-col items-center gap-2 text-center">
              <div className="flex h-11 w-11 items-center justify-center rounded-xl bg-main text-lg font-bold text-main-fg">Z</div>
              <h2 id={titleId} className="text-lg font-semibold text-neutral-50">
                {step === "email" ? bilingual_text("登录 Zorv", "Sign in to Zorv") : bilingual_text("输入验证码", "Enter the code")}
              </h2>
              <p data-testid="signin-subtitle" className="text-sm text-neutral-400">
                {step === "email"
                  ? bilingual_text(
                      "新用户赠送 30 分钟使用时长，无需 API Key",
                      "New accounts get 30 free minutes of listening, no API key needed",
                    )
                  : bilingual_text("验证码已发送至 ", "Code sent to ") + address}
              </p>
            </div>

            {step === "email" ? (
              <EmailStep
                email={email}
                busy={busy}
                error={error}
                inputRef={emailInput}
                onEmailChange={(text) => {
                  setEmail(text);
                  setError("");
                }}
                onSubmit={() => void sendCode()}
                legalLinks={<LegalLinks onOpen={setLegalDoc} />}
              />
            ) : (
              <CodeStep
                boxes={boxes}
                busy={busy}
                error={error}
                countdown={countdown}
                supportEmail={deps.supportEmail()}
                boxRefs={boxInputs}
                onEnter={enterCode}
                onKeyDown={onBoxKey}
                onChangeEmail={() => {
                  setStep("email");
                  setError("");
                }}
                onResend={() => void sendCode()}
              />
            )}
          </>
        )}
      </Dialog>
      <LegalDocumentDialog doc={legalDoc} onClose={() => setLegalDoc(undefined)} />
    </>
  );
}
