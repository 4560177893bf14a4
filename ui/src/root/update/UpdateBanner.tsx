import { Download, Loader2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { Logger } from "../../base/log";
import { afterFirstPaint, Presence } from "../../base/lib";
import {
  manualDownloadUrl,
  nativeUpdater,
  progressPercent,
  type DownloadEvent,
  type UpdateInfo,
  type UpdateState,
  type UpdaterBridge,
} from "./updater";

const log = new Logger("Updater");

export interface UpdateBannerProps {
  enabled?: boolean;
  /** The native updater; the desktop shell's by default. */
  updater?: UpdaterBridge;
}

/** Offers a newer release at the bottom of the window and installs it on request. */
export function UpdateBanner({ enabled = true, updater = nativeUpdater }: UpdateBannerProps) {
  useUiLanguage();
  const [update, setUpdate] = useState<UpdateInfo | null>(null);
  const [state, setState] = useState<UpdateState>("idle");
  const [received, setReceived] = useState(0);
  const [total, setTotal] = useState(0);
  const checked = useRef(false);
  // The notice keeps the offer it showed while it slides out after "later".
  const [offered, setOffered] = useState<UpdateInfo | null>(null);
  if (update !== null && update !== offered) setOffered(update);

  useEffect(() => {
    if (!enabled || checked.current) return;
    checked.current = true;
    let shown = true;
    // The check waits for the first screen to be painted.
    void afterFirstPaint()
      .then(() => updater.check())
      .then(
        (found) => {
          if (found && shown) setUpdate(found);
        },
        (error: unknown) => log.warn("检查更新失败", error),
      );
    return () => {
      shown = false;
    };
  }, [enabled, updater]);

  const install = async () => {
    if (!update) return;
    setState("downloading");
    setReceived(0);
    setTotal(0);
    try {
      await updater.downloadAndInstall(update, (e: DownloadEvent) => {
        if (e.event === "Started") setTotal(e.data.contentLength ?? 0);
        else if (e.event === "Progress") setReceived((r) => r + e.data.chunkLength);
      });
      await updater.restart();
    } catch (error) {
      log.error("安装更新失败", error);
      setState("failed");
    }
  };

  const percent = progressPercent(received, total);
  const manualUrl = state === "failed" ? manualDownloadUrl(offered) : undefined;
  const text =
    state === "failed"
      ? bilingual_text("自动更新失败，可重试或手动下载安装", "Auto-update failed. Retry or download it manually")
      : state === "downloading"
        ? bilingual_text("正在下载新版本", "Downloading update") + (percent === undefined ? "…" : ` ${percent}%`)
        : bilingual_text(`新版本 ${offered?.version} 可用`, `Version ${offered?.version} is available`);

  return (
    <Presence<HTMLDivElement> show={update !== null} exitMs={300}>
      {(leaving, ref) => (
        <div
          ref={ref}
          role="status"
          data-testid="update-banner"
          className={`${leaving ? "exit-sink" : "enter-rise"} fixed bottom-3 left-3 right-3 z-40 flex items-center gap-2 rounded-xl bg-blue-600/90 px-3 py-2 text-xs text-white shadow-lg`}
        >
          <Download className="h-4 w-4 shrink-0" aria-hidden />
          <span className="min-w-0 flex-1" data-testid="update-text">
            {text}
          </span>
          {state === "downloading" ? (
            <Loader2 className="h-4 w-4 shrink-0 animate-spin" aria-hidden />
          ) : (
            <>
              {manualUrl && (
                <button
                  type="button"
                  data-testid="update-manual"
                  className="underline underline-offset-2 hover:opacity-80"
                  onClick={() => void updater.openUrl(manualUrl).catch((e: unknown) => log.warn("open_url", e))}
                >
                  {bilingual_text("手动下载", "Download manually")}
                </button>
              )}
              <button
                type="button"
                data-testid="update-install"
                className="bg-main rounded-lg bg-white px-2 py-1 font-medium text-blue-700 hover:bg-blue-50"
                onClick={() => void install()}
              >
                {state === "failed" ? bilingual_text("重试", "Retry") : bilingual_text("更新并重启", "Update & restart")}
              </button>
              <button
                type="button"
                data-testid="update-later"
                aria-label={bilingual_text("稍后更新", "Update later")}
                title={bilingual_text("稍后更新", "Update later")}
                className="rounded p-0.5 hover:bg-white/20"
                onClick={() => setUpdate(null)}
              >
                <X className="h-3.5 w-3.5" aria-hidden />
              </button>
            </>
          )}
        </div>
      )}
    </Presence>
  );
}
