import { bilingual_text } from "../../base/i18n";

/** At most `maxRequests` sends within any `windowMs`. */
export class SendRateLimiter {
  timestamps: number[] = [];
  readonly windowMs = 60_000;
  readonly maxRequests = 20;

  /** Nothing when a send is allowed now, else the refusal text with the wait. */
  check(now: number): string | null {
    this.timestamps = this.timestamps.filter((t) => now - t < this.windowMs);
    if (this.timestamps.length < this.maxRequests) return null;
    const waitMs = this.windowMs - (now - this.timestamps[0]);
    const seconds = Math.ceil(waitMs / 1000);
    return bilingual_text("发送太频繁，请等待 " + seconds + " 秒后再试", "Too many messages. Wait " + seconds + " seconds");
  }

  record(now: number): void {
    this.timestamps.push(now);
  }
}
