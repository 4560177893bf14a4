import { useSyncExternalStore } from "react";
import { readLocal, removeLocal, writeLocal } from "../../base/lib";
import { Logger } from "../../base/log";
import { cloudApiBase, timedFetch } from "./config";
import { currentSession } from "./account";

const log = new Logger("Cloud");

export const TERMS_VERSION = "2026-11-29";
const SEEN_KEY = "zorv_legal_seen";
const PENDING_KEY = "zorv_legal_pending";
const DATE = /^\d{4}-\d{2}-\d{2}$/;

export const PolicyUpdateNotice = {
  doc: "privacy",
  titleZh: "隐私政策已更新（2026 年 11 月 29 日）。",
  titleEn: "Our Privacy Policy was updated on November 29, 2026.",
  summaryZh:
    "新增截图和粘贴图片的说明：什么时候截图和发送、由谁处理、如何保存。注意：即使你用自己的 API Key，登录 Zorv 云后，图片也可能经过我们的服务器。",
  summaryEn:
    "It now covers screenshots and pasted images: when they are taken and sent, who processes them, and how they are stored. Even if you use your own API key, images may pass through our servers while you are signed in to Zorv Cloud.",
} as const;

interface PendingConsent {
  version: string;
  userId: string;
}

let acceptedThisLife = false;
let delivering = false;
const listeners = new Set<() => void>();

const read = readLocal;
function write(key: string, value: string | null): void {
  if (value === null) removeLocal(key);
  else writeLocal(key, value);
}

function seenVersion(): string | undefined {
  const seen = read(SEEN_KEY);
  return seen && DATE.test(seen) ? seen : undefined;
}

function readPending(): PendingConsent | undefined {
  try {
    const value = JSON.parse(read(PENDING_KEY) ?? "null") as Partial<PendingConsent> | null;
    if (value && typeof value.version === "string" && DATE.test(value.version) && typeof value.userId === "string" && value.userId) {
      return { version: value.version, userId: value.userId };
    }
  } catch {
    // Unparsable: no pending record.
  }
  return undefined;
}

export function hasAcceptedTerms(): boolean {
  const seen = seenVersion();
  return acceptedThisLife || (seen !== undefined && seen >= TERMS_VERSION);
}

export function hasAnyAcceptance(): boolean {
  return seenVersion() !== undefined;
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useTermsAccepted(): boolean {
  return useSyncExternalStore(subscribe, hasAcceptedTerms, hasAcceptedTerms);
}

export function acceptTerms(): void {
  acceptedThisLife = true;
  write(SEEN_KEY, TERMS_VERSION);
  for (const listener of listeners) listener();
}

export async function acceptAndRecordConsent(): Promise<void> {
  acceptTerms();
  const session = currentSession();
  if (!session) return;
  write(PENDING_KEY, JSON.stringify({ version: TERMS_VERSION, userId: session.user.id }));
  await recordConsent();
}

/** Delivers a pending acceptance of the signed-in user; never throws. */
export async function recordConsent(): Promise<void> {
  if (delivering) return;
  delivering = true;
  try {
    for (;;) {
      const pending = readPending();
      const session = currentSession();
      if (!pending || !session || pending.userId !== session.user.id) return;
      const delivered = await deliver(pending, session.access_token);
      const after = readPending();
      const unchanged = after !== undefined && after.userId === pending.userId && after.version === pending.version;
      if (delivered && unchanged) write(PENDING_KEY, null);
      // Triggers that came while this delivery ran were turned away, so a record that appeared
      // meanwhile (another user or version) goes out now, whether or not this one got through.
      if (!after || unchanged) return;
    }
  } finally {
    delivering = false;
  }
}

async function deliver(pending: PendingConsent, accessToken: string): Promise<boolean> {
  try {
    const response = await timedFetch(cloudApiBase() + "/consent", {
      method: "POST",
      headers: { Authorization: `Bearer ${accessToken}`, "Content-Type": "application/json" },
      body: JSON.stringify({ termsVersion: pending.version }),
    });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return true;
  } catch (error) {
    log.warn("Failed to record consent; will retry", { error: error instanceof Error ? error.message : String(error) });
    return false;
  }
}
