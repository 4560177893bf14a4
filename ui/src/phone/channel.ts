import { Logger } from "../base/log";
import { screenChannelName } from "./pairingKey";
import type { PhoneAnswer, ScreenState } from "./phoneAnswers";
import type { OpenRealtime, PresenceState, RealtimeLink } from "./realtime";

export const FLUSH_DELAY_MS = 150;
export const MAX_PHONE_ANSWERS = 60;
export const PAYLOAD_VERSION = 1;

const log = new Logger("ScreenLink");

function countPhones(state: PresenceState): number {
  let phones = 0;
  for (const entries of Object.values(state)) for (const entry of entries) if (entry.role === "phone") phones++;
  return phones;
}

/**
 * Publishes the screen state and answers of one pairing key. The hook feeds it on every render,
 * so sends are batched into one flush per 150 ms and limited to what changed since last sent.
 */
export class ScreenLinkChannel {
  private readonly link: RealtimeLink;
  private ready = false;
  private closed = false;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private state: ScreenState = { listening: false };
  private answers: PhoneAnswer[] = [];
  private sentState: string | undefined;
  private readonly sentAnswers = new Map<string, string>();

  constructor(key: string, open: OpenRealtime, setPhones: (count: number) => void) {
    this.link = open(screenChannelName(key), "desktop-" + key.slice(0, 4), {
      onHello: () => this.fullSync(),
      onPresenceSync: (state) => {
        if (!this.closed) setPhones(countPhones(state));
      },
      onStatus: (status) => this.onStatus(status),
    });
  }

  update(state: ScreenState, answers: readonly PhoneAnswer[]): void {
    if (this.closed) return;
    this.state = state;
    this.answers = answers.slice(-MAX_PHONE_ANSWERS);
    this.timer ??= setTimeout(() => this.flush(), FLUSH_DELAY_MS);
  }

  close(): void {
    this.cancelTimer();
    this.ready = false;
    this.closed = true;
    this.link.close();
  }

  private onStatus(status: string): void {
    if (this.closed) return;
    if (status === "SUBSCRIBED") {
      this.ready = true;
      this.link.track({ role: "desktop" });
      this.fullSync();
    } else if (status === "CHANNEL_ERROR" || status === "TIMED_OUT") {
      log.warn("Screen channel not connected", { status });
    }
  }

  private fullSync(): void {
    if (!this.ready) return;
    this.sentState = JSON.stringify(this.state);
    for (const answer of this.answers) this.sentAnswers.set(answer.id, JSON.stringify(answer));
    this.send("sync", { state: this.state, answers: this.answers });
  }

  private flush(): void {
    this.cancelTimer();
    if (!this.ready) return;
    const stateText = JSON.stringify(this.state);
    if (stateText !== this.sentState) {
      this.sentState = stateText;
      this.send("state", { ...this.state });
    }
    for (const answer of this.answers) {
      const text = JSON.stringify(answer);
      if (this.sentAnswers.get(answer.id) === text) continue;
      this.sentAnswers.set(answer.id, text);
      this.send("answer", { ...answer });
    }
  }

  // Recorded as sent before the attempt: a failed message goes out again only when it changes
  // or with the next full sync.
  private send(event: string, fields: Record<string, unknown>): void {
    const payload = { v: PAYLOAD_VERSION, ...fields };
    let sending: Promise<void>;
    try {
      sending = this.link.send(event, payload);
    } catch (error) {
      sending = Promise.reject(error);
    }
    sending.catch((error: unknown) => {
      log.warn("Screen send failed", { event, error: error instanceof Error ? error.message : String(error) });
    });
  }

  private cancelTimer(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }
}
