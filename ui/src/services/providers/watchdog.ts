/**
 * Aborts a stream that has gone quiet: a connection can stay open while nothing arrives, and
 * the user would otherwise wait for ever. The reader calls `touch` after every read.
 */
export class StreamIdleWatchdog {
  readonly idleMs: number;
  readonly outer: AbortSignal | undefined;
  readonly signal: AbortSignal | undefined;
  stalled = false;
  private readonly controller: AbortController | undefined;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private readonly forward = () => this.controller?.abort(this.outer?.reason);

  constructor(idleMs: number | undefined, outer: AbortSignal | undefined) {
    this.idleMs = idleMs && idleMs > 0 ? idleMs : 0;
    this.outer = outer;
    if (!this.idleMs) {
      this.signal = outer;
      return;
    }
    this.controller = new AbortController();
    this.signal = this.controller.signal;
    if (outer?.aborted) this.controller.abort(outer.reason);
    else outer?.addEventListener("abort", this.forward, { once: true });
    this.arm();
  }

  touch(): void {
    if (this.controller && !this.controller.signal.aborted) this.arm();
  }

  dispose(): void {
    clearTimeout(this.timer);
    this.timer = undefined;
    this.outer?.removeEventListener("abort", this.forward);
  }

  private arm(): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.stalled = true;
      this.controller!.abort();
    }, this.idleMs);
  }
}
