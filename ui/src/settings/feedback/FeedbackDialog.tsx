import { useId, useState } from "react";
import { Dialog, DialogHeader } from "../../base/lib";
import { FEEDBACK_MAX_CHARS, useCloudAccount } from "../../services/cloud";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { defaultFeedbackDeps, type FeedbackDeps } from "./deps";
import { feedbackMailLink } from "./mailLink";

export interface FeedbackDialogProps {
  show: boolean;
  onClose: () => void;
  deps?: FeedbackDeps;
}

/**
 * Free-text feedback: a signed-in user's message goes to the backend; otherwise it is handed to
 * the user's mail program and the application sends nothing itself. The component keeps its state
 * while hidden, so text typed earlier is still there when the dialog opens again.
 */
export function FeedbackDialog({ show, onClose, deps = defaultFeedbackDeps }: FeedbackDialogProps) {
  useUiLanguage();
  const account = useCloudAccount();
  const [text, setText] = useState("");
  const [sending, setSending] = useState(false);
  const [error, setError] = useState("");
  const [sent, setSent] = useState(false);
  const [shownBefore, setShownBefore] = useState(show);
  const textId = useId();

  // Opening starts without an old error or the thank-you face; done during render so neither flashes.
  if (show !== shownBefore) {
    setShownBefore(show);
    if (show) {
      setError("");
      setSent(false);
    }
  }

  if (!show) return null;

  const trimmed = text.trim();
  const canSubmit = trimmed !== "" && !sending;
  const support = deps.supportEmail();

  async function submit() {
    if (!canSubmit) return;
    setError("");
    if (!account) {
      try {
        await deps.openMailLink(feedbackMailLink(trimmed, support));
      } catch {
        setError(
          bilingual_text(
            "无法打开邮件程序，请直接发邮件到 " + support,
            "Couldn’t open your mail app. Please email " + support + " directly",
          ),
        );
      }
      return;
    }
    setSending(true);
    try {
      await deps.sendFeedback(trimmed);
      setText("");
      setSent(true);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setSending(false);
    }
  }

  const closeLabel = bilingual_text("关闭问题反馈", "Close feedback");

  return (
    <Dialog open onClose={onClose} layer={60} backdropTestId="feedback-backdrop" className="w-full max-w-[28rem] p-5">
      <DialogHeader
        title={bilingual_text("问题反馈", "Feedback")}
        className="mb-3 flex items-center justify-between"
        titleClassName="text-base font-semibold text-neutral-50"
        close={{
          label: closeLabel,
          title: closeLabel,
          className: "rounded-md px-2 text-lg leading-none text-neutral-400 hover:text-neutral-100",
          children: "×",
        }}
      />

      {sent ? (
        <div className="space-y-4">
          <p data-testid="feedback-sent" className="text-sm text-green-400">
            {account?.email
              ? bilingual_text(
                  "已收到，谢谢！如需进一步沟通，我们会发邮件到 " + account.email + "。",
                  "Received, thank you! If we need to follow up we’ll email " + account.email + ".",
                )
              : bilingual_text(
                  "已收到，谢谢！如需进一步沟通，我们会发邮件到 你的邮箱。",
                  "Received, thank you! If we need to follow up we’ll email you.",
                )}
          </p>
          <div className="flex justify-end">
            <button type="button" onClick={onClose} className="bg-main rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg">
              {bilingual_text("关闭", "Close")}
            </button>
          </div>
        </div>
      ) : (
        <div className="space-y-2">
          <label htmlFor={textId} className="sr-only">
            {bilingual_text("反馈内容", "Feedback")}
          </label>
          <textarea
            id={textId}
            rows={6}
            maxLength={FEEDBACK_MAX_CHARS}
            value={text}
            onChange={(event) => setText(event.target.value.slice(0, FEEDBACK_MAX_CHARS))}
            placeholder={bilingual_text(
              "遇到了什么问题，或者希望增加什么功能？出错时请写下当时在做什么。",
              "What went wrong, or what would you like added? For errors, describe what you were doing.",
            )}
            className="hud-scroll w-full resize-none rounded-lg bg-inset p-2 text-sm text-neutral-100 placeholder:text-neutral-500"
          />
          <div className="flex justify-between gap-3 text-xs text-neutral-500">
            <span data-testid="feedback-via">
              {account
                ? bilingual_text("以 " + account.email + " 提交，附带 App 版本号", "Sent as " + account.email + ", with the app version")
                : bilingual_text(
                    "未登录 Zorv 云，将用邮件发送到 " + support,
                    "Not signed in to Zorv Cloud; this will be emailed to " + support,
                  )}
            </span>
            <span data-testid="feedback-count" className="shrink-0 tabular-nums">
              {text.length}/{FEEDBACK_MAX_CHARS}
            </span>
          </div>
          <p className="text-xs text-neutral-500">
            {bilingual_text(
              "请不要填写密码、API Key 等敏感信息。面试记录不会被上传。",
              "Don’t include passwords, API keys or other secrets. Interview records are never uploaded.",
            )}
          </p>
          {error && (
            <p data-testid="feedback-error" className="text-xs text-red-400">
              {error}
            </p>
          )}
          <div className="flex justify-end pt-1">
            <button
              type="button"
              data-testid="feedback-submit"
              disabled={!canSubmit}
              onClick={() => void submit()}
              className="bg-main inline-flex items-center gap-2 rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg disabled:opacity-40"
            >
              {sending && (
                <span
                  aria-hidden="true"
                  className="inline-block h-3.5 w-3.5 animate-spin rounded-full border-2 border-current border-t-transparent"
                />
              )}
              {account ? bilingual_text("提交", "Submit") : bilingual_text("用邮件发送", "Send by email")}
            </button>
          </div>
        </div>
      )}
    </Dialog>
  );
}
