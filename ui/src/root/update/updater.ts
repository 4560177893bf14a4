import { Channel, invoke, openUrl, relaunch } from "../../base/native";

/** What the updater's check answers when a newer release exists. */
export interface UpdateInfo {
  rid: number;
  version: string;
  currentVersion: string;
  date?: string;
  body?: string;
  rawJson: Record<string, unknown>;
}

export type DownloadEvent =
  { event: "Started"; data: { contentLength?: number } } | { event: "Progress"; data: { chunkLength: number } } | { event: "Finished" };

export type UpdateState = "idle" | "downloading" | "failed";

/** The native calls the banner makes; tests pass a fake. */
export interface UpdaterBridge {
  check(): Promise<UpdateInfo | null>;
  downloadAndInstall(update: UpdateInfo, onEvent: (event: DownloadEvent) => void): Promise<void>;
  restart(): Promise<void>;
  openUrl(url: string): Promise<void>;
}

export const nativeUpdater: UpdaterBridge = {
  check: async () => (await invoke<UpdateInfo | null>("plugin:updater|check")) ?? null,
  async downloadAndInstall(update, onEvent) {
    const channel = new Channel<DownloadEvent>(onEvent);
    try {
      await invoke("plugin:updater|download_and_install", { onEvent: channel, rid: update.rid });
    } finally {
      channel.close();
    }
  },
  restart: relaunch,
  openUrl,
};

/** The installer address for manual download; only an https address is ever offered. */
export function manualDownloadUrl(update: Pick<UpdateInfo, "rawJson"> | null | undefined): string | undefined {
  const platforms = update?.rawJson?.platforms;
  if (!platforms || typeof platforms !== "object") return undefined;
  const entry = (platforms as Record<string, unknown>)["windows-x86_64"];
  if (!entry || typeof entry !== "object") return undefined;
  const url = (entry as Record<string, unknown>).url;
  return typeof url === "string" && url.startsWith("https://") ? url : undefined;
}

/** The shown percentage, or undefined while the total is unknown. */
export function progressPercent(received: number, total: number): number | undefined {
  if (total <= 0) return undefined;
  return Math.min(100, Math.round((received / total) * 100));
}
