import { useId, type FormEvent, type ReactNode, type RefObject } from "react";
import { bilingual_text } from "../base/i18n";
import { Spinner } from "./Spinner";

export interface EmailStepProps {
  email: string;
  busy: boolean;
  error: string;
  inputRef: RefObject<HTMLInputElement | null>;
  onEmailChange: (text: string) => void;
  onSubmit: () => void;
  legalLinks: ReactNode;
}

export function EmailStep({ email, busy, error, inputRef, onEmailChange, onSubmit, legalLinks }: EmailStepProps) {
  const emailId = useId();
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  // The page checks the address itself, with its own message, instead of the browser's bubbles.
  return (
    <form noValidate onSubmit={submit} className="flex flex-col gap-3">
      <label htmlFor={emailId} className="text-xs text-neutral-400">
        {bilingual_text("邮箱", "Email")}
      </label>
      <input
        id={emailId}
        ref={inputRef}
        type="email"
        autoComplete="email"
        placeholder="you@example.com"
        value={email}
        onChange={(event) => onEmailChange(event.target.value)}
        className="rounded-lg border border-fg/15 bg-fg/5 px-3 py-2 text-sm text-neutral-50 focus:border-accent"
      />
      {error && (
        <p data-testid="signin-error" className="text-xs text-red-400">
          {error}
        </p>
      )}
      <button
        type="submit"
        data-testid="signin-send"
        disabled={busy}
        className="bg-main inline-flex items-center justify-center gap-2 rounded-lg px-4 py-2 text-sm font-medium text-main-fg disabled:opacity-50"
      >
        {busy && <Spinner />}
        {bilingual_text("获取验证码", "Send code")}
      </button>
      <p className="text-xs text-neutral-500">
        {bilingual_text(
          "未注册的邮箱将自动创建账号。继续即表示你同意",
          "An account is created automatically for new emails. By continuing you agree to the ",
        )}
        {legalLinks}
      </p>
    </form>
  );
}
