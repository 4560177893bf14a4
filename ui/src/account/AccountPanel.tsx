import { Check, RefreshCw } from "lucide-react";
import { useEffect, useState } from "react";
import { bilingual_text, useUiLanguage } from "../base/i18n";
import { defaultAccountDeps, type AccountDeps } from "./deps";
import { formatMinutesLeft } from "./format";
import { useLegalViews, type LegalDoc } from "./legal";
import { SignInDialog } from "./SignInDialog";
import { useAccount } from "./useAccount";

export interface AccountPanelProps {
  /** Answers and transcription both already use the cloud. */
  usingCloud: boolean;
  onSwitchToCloud?: () => void;
  deps?: AccountDeps;
}

const secondaryButton = "rounded-lg border border-fg/15 px-3 py-1.5 text-xs text-neutral-200 hover:bg-fg/5 disabled:opacity-50";
const primaryButton = "bg-main rounded-lg px-3 py-1.5 text-xs font-medium text-main-fg disabled:opacity-50";

/** The cloud account section of the settings: who is signed in, time left, sign-out and deletion. */
export function AccountPanel({ usingCloud, onSwitchToCloud, deps = defaultAccountDeps }: AccountPanelProps) {
  useUiLanguage();
  const { LegalLinks, LegalDocumentDialog } = useLegalViews();
  const account = useAccount(deps);
  const restoring = deps.useRestoringSession();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [signInOpen, setSignInOpen] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const [legalDoc, setLegalDoc] = useState<LegalDoc>();

  const email = account?.email;
  const signedIn = account !== undefined;
  useEffect(() => {
    if (signedIn) void deps.refreshAccount();
  }, [signedIn, email, deps]);

  async function run(action: () => Promise<unknown>) {
    setBusy(true);
    setError("");
    try {
      await action();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      setBusy(false);
    }
  }

  async function deleteNow() {
    await run(deps.deleteAccount);
    setConfirmDelete(false);
  }

  let face;
  if (account) {
    face = (
      <div className="flex flex-col gap-3">
        <div className="flex items-center justify-between gap-3">
          <span data-testid="account-email" className="min-w-0 truncate text-sm text-neutral-100" title={account.email}>
            {account.email}
          </span>
          <button
            type="button"
            data-testid="account-sign-out"
            disabled={busy}
            onClick={() => void run(deps.signOut)}
            className={secondaryButton}
          >
            {bilingual_text("退出", "Sign out")}
          </button>
        </div>
        <div className="flex items-center gap-2 text-sm text-neutral-300">
          <span>
            {bilingual_text("剩余时长：", "Time left: ")}
            <span data-testid="account-minutes" className="text-neutral-50 tabular-nums">
              {formatMinutesLeft(account.balanceSeconds)}
            </span>
          </span>
          <button
            type="button"
            data-testid="account-refresh"
            aria-label={bilingual_text("刷新剩余时长", "Refresh time left")}
            title={bilingual_text("刷新剩余时长", "Refresh time left")}
            disabled={busy}
            onClick={() => void run(deps.refreshAccount)}
            className="rounded-md p-1 text-neutral-400 hover:text-neutral-100 disabled:opacity-50"
          >
            <RefreshCw aria-hidden="true" className={"h-3.5 w-3.5" + (busy ? " animate-spin" : "")} />
          </button>
        </div>
        {onSwitchToCloud &&
          (usingCloud ? (
            <p data-testid="account-using-cloud" className="flex items-center gap-1.5 text-xs text-emerald-400">
              <Check aria-hidden="true" className="h-3.5 w-3.5" />
              {bilingual_text("语音识别和回答都在使用 Zorv 云", "Speech recognition and answers use Zorv Cloud")}
            </p>
          ) : (
            <div data-testid="account-own-keys" className="flex flex-col gap-2 rounded-lg border border-amber-400/30 bg-amber-400/10 p-3">
              <p className="text-xs text-amber-200">
                {bilingual_text(
                  "当前还在使用你自己的 API Key，Zorv 云的时长不会被使用。",
                  "You’re still using your own API key; Zorv Cloud time won’t be used.",
                )}
              </p>
              <button type="button" onClick={onSwitchToCloud} className={primaryButton + " self-start"}>
                {bilingual_text("切换到 Zorv 云", "Switch to Zorv Cloud")}
              </button>
            </div>
          ))}
        {confirmDelete && (
          <div data-testid="account-delete-confirm" className="flex flex-col gap-2 rounded-lg border border-red-400/30 bg-red-500/10 p-3">
            <p className="text-xs text-red-300">
              {bilingual_text(
                "删除后剩余时长清零，用量记录全部删除，无法恢复。本机的面试记录和设置不受影响。",
                "Deleting resets your remaining time to zero and erases all usage records. This can’t be undone. Interview records and settings on this device are not affected.",
              )}
            </p>
            <div className="flex justify-end gap-2">
              <button
                type="button"
                data-testid="account-delete-cancel"
                disabled={busy}
                onClick={() => setConfirmDelete(false)}
                className={secondaryButton}
              >
                {bilingual_text("取消", "Cancel")}
              </button>
              <button
                type="button"
                data-testid="account-delete-confirm-button"
                disabled={busy}
                onClick={() => void deleteNow()}
                className="rounded-lg bg-red-600 px-3 py-1.5 text-xs font-medium text-white disabled:opacity-50"
              >
                {bilingual_text("确认删除", "Delete")}
              </button>
            </div>
          </div>
        )}
      </div>
    );
  } else if (restoring) {
    face = (
      <div className="flex flex-col gap-3">
        <p role="status" className="text-sm text-neutral-300">
          {bilingual_text(
            "正在恢复登录。登录信息已保留，连上网络后会自动恢复。",
            "Restoring your sign-in. It will reconnect automatically once you’re online.",
          )}
        </p>
        <div className="flex flex-wrap gap-2">
          <button type="button" data-testid="account-retry" onClick={deps.retryRestoreNow} className={secondaryButton}>
            {bilingual_text("立即重试", "Retry now")}
          </button>
          <button type="button" data-testid="account-other" onClick={() => setSignInOpen(true)} className={secondaryButton}>
            {bilingual_text("换账号登录", "Use another account")}
          </button>
          <button
            type="button"
            data-testid="account-sign-out"
            disabled={busy}
            onClick={() => void run(deps.signOut)}
            className={secondaryButton}
          >
            {bilingual_text("退出", "Sign out")}
          </button>
        </div>
      </div>
    );
  } else {
    face = (
      <div className="flex flex-col gap-3">
        <p className="text-sm text-neutral-300">
          {bilingual_text(
            "登录后无需任何 API Key 即可使用；新用户赠送 30 分钟使用时长。",
            "Sign in to use Zorv without any API key. New accounts get 30 free minutes of listening.",
          )}
        </p>
        <button type="button" data-testid="account-sign-in" onClick={() => setSignInOpen(true)} className={primaryButton + " self-start"}>
          {bilingual_text("登录 / 注册", "Sign in / Sign up")}
        </button>
      </div>
    );
  }

  return (
    <section className="flex flex-col gap-3 rounded-xl border border-fg/10 bg-accent/5 p-4">
      <h3 className="text-sm font-semibold text-neutral-50">{bilingual_text("Zorv 云账号", "Zorv Cloud account")}</h3>
      {face}
      {error && (
        <p data-testid="account-error" className="text-xs text-red-400">
          {error}
        </p>
      )}
      <div className="flex items-center justify-between gap-3 border-t border-fg/10 pt-3 text-xs text-neutral-500">
        <LegalLinks onOpen={setLegalDoc} />
        {account && !confirmDelete && (
          <button
            type="button"
            data-testid="account-delete"
            onClick={() => setConfirmDelete(true)}
            className="text-neutral-500 hover:text-red-400"
          >
            {bilingual_text("删除账号", "Delete account")}
          </button>
        )}
      </div>
      <SignInDialog
        show={signInOpen}
        onClose={() => setSignInOpen(false)}
        usingCloud={usingCloud}
        onSwitchToCloud={onSwitchToCloud}
        deps={deps}
      />
      <LegalDocumentDialog doc={legalDoc} onClose={() => setLegalDoc(undefined)} />
    </section>
  );
}
