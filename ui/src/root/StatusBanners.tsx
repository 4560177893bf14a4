// Strips under the title bar, each shown only while its condition holds.
import { Loader2, X } from "lucide-react";
import type { ReactNode } from "react";
import { bilingual_text } from "../base/i18n";

export interface StatusBannersProps {
  online: boolean;
  listening: boolean;
  restoring: boolean;
  onRetryRestore(): void;
  reconnecting: boolean;
  reading: { done: number; total: number } | null;
  failure: { message: string; partial: boolean } | null;
  onRetryFailed(): void;
  onDismissFailure(): void;
}

function Strip({ children, tone, testId }: { children: ReactNode; tone: "amber" | "red" | "neutral"; testId?: string }) {
  const colours = {
    amber: "border-amber-500/40 bg-amber-500/15 text-amber-200",
    red: "border-red-500/40 bg-red-500/15 text-red-200",
    neutral: "border-fg/10 bg-fg/5 text-neutral-200",
  }[tone];
  return (
    <div data-testid={testId} className={`flex items-center gap-2 border-b px-3 py-1.5 text-xs ${colours}`}>
      {children}
    </div>
  );
}

const spinner = <Loader2 size={12} className="animate-spin" />;

export function StatusBanners(props: StatusBannersProps) {
  const { failure, reading } = props;
  return (
    <>
      {!props.online && (
        <Strip tone="amber" testId="banner-offline">
          {props.listening
            ? bilingual_text(
                "网络已断开：仍在收听，但断网期间的话可能识别不到。恢复后自动继续",
                "You’re offline. Still listening, but speech may be missed until the connection is back",
              )
            : bilingual_text("网络已断开，恢复后即可继续使用", "You’re offline")}
        </Strip>
      )}
      {props.restoring && (
        <Strip tone="neutral" testId="banner-restoring">
          {spinner}
          <span className="flex-1">
            {bilingual_text(
              "正在恢复 Zorv 云登录。登录信息已保留，连上网络后会自动恢复，不用重新登录",
              "Restoring your Zorv Cloud sign-in. It will reconnect automatically, so you don’t need to sign in again",
            )}
          </span>
          <button type="button" className="underline" onClick={props.onRetryRestore}>
            {bilingual_text("立即重试", "Retry now")}
          </button>
        </Strip>
      )}
      {props.reconnecting && (
        <Strip tone="amber" testId="live-reconnecting">
          {spinner}
          {bilingual_text("声音设备有变化，正在重新连接…", "Your audio device changed. Reconnecting…")}
        </Strip>
      )}
      {reading && (
        <Strip tone="neutral" testId="banner-reading">
          {spinner}
          {bilingual_text(
            `正在读题：已读 ${reading.done} / ${reading.total} 页，读完开始作答`,
            `Reading the problem: ${reading.done} of ${reading.total} pages`,
          )}
        </Strip>
      )}
      {failure && (
        <div role="alert">
          <Strip tone="red" testId="chat-error">
            <span className="flex-1">
              {failure.message}
              {failure.partial && bilingual_text("。已输出的部分保留在下面", ". What was written so far is kept below")}
            </span>
            <button type="button" className="underline" onClick={props.onRetryFailed}>
              {bilingual_text("重试", "Retry")}
            </button>
            <button
              type="button"
              aria-label={bilingual_text("关闭提示", "Dismiss")}
              title={bilingual_text("关闭提示", "Dismiss")}
              onClick={props.onDismissFailure}
            >
              <X size={12} />
            </button>
          </Strip>
        </div>
      )}
    </>
  );
}
