import type { KeyboardEvent, RefObject } from "react";
import { bilingual_text } from "../base/i18n";
import { CodeBoxes } from "./CodeBoxes";
import { Spinner } from "./Spinner";

export interface CodeStepProps {
  boxes: readonly string[];
  busy: boolean;
  error: string;
  /** Seconds until another code may be requested; 0 when it may. */
  countdown: number;
  supportEmail: string;
  boxRefs: RefObject<(HTMLInputElement | null)[]>;
  onEnter: (index: number, text: string) => void;
  onKeyDown: (index: number, event: KeyboardEvent<HTMLInputElement>) => void;
  onChangeEmail: () => void;
  onResend: () => void;
}

export function CodeStep(props: CodeStepProps) {
  const { busy, error, countdown, supportEmail } = props;
  return (
    <div className="flex flex-col gap-3">
      <CodeBoxes
        boxes={props.boxes}
        disabled={busy}
        invalid={error !== ""}
        refs={props.boxRefs}
        onEnter={props.onEnter}
        onKeyDown={props.onKeyDown}
      />
      <div data-testid="signin-status" className="flex min-h-5 items-center gap-2 text-xs">
        {busy ? (
          <span className="inline-flex items-center gap-2 text-neutral-400">
            <Spinner />
            {bilingual_text("正在验证…", "Verifying…")}
          </span>
        ) : (
          error && (
            <span data-testid="signin-error" className="text-red-400">
              {error}
            </span>
          )
        )}
      </div>
      <div className="flex items-center justify-between text-xs">
        <button
          type="button"
          data-testid="signin-change-email"
          disabled={busy}
          onClick={props.onChangeEmail}
          className="text-neutral-400 hover:text-neutral-200 disabled:opacity-50"
        >
          {bilingual_text("更换邮箱", "Change email")}
        </button>
        <button
          type="button"
          data-testid="signin-resend"
          disabled={busy || countdown > 0}
          onClick={props.onResend}
          className="text-accent-soft hover:text-accent-softer disabled:text-neutral-500"
        >
          {countdown > 0
            ? bilingual_text(countdown + " 秒后可重新发送", "Resend in " + countdown + "s")
            : bilingual_text("重新发送验证码", "Resend code")}
        </button>
      </div>
      <p className="text-xs text-neutral-500">
        {bilingual_text(
          "邮件来自 " + supportEmail + "，没收到请查看垃圾邮件",
          "The email comes from " + supportEmail + "; check your spam folder if it doesn’t arrive",
        )}
      </p>
    </div>
  );
}
