// One capture session of the page: listeners on the native audio events, "start_capture",
// optionally a watch on the default devices, "stop_capture" and the listeners going with it.
//
// Each run has an epoch. A run's listeners pass its events on only while its epoch is the
// current one, and every end of a run (stop, end, dispose, a failed start) moves the epoch on,
// so events and late replies of an old run never reach a newer one. Owners note the epoch
// before their own asynchronous steps and compare it with `isCurrent` afterwards.
import { nativeErrorMessage, type NativeEvent } from "../../base/native";
import type { AudioHandlers, CaptureOptions } from "./types";

/** How often the device watch asks whether a captured source's default device changed. */
export const DEVICE_WATCH_MS = 3000;

export interface CaptureLog {
  debug(message: string, data?: unknown): void;
  error(message: string, errorOrData?: unknown): void;
}

export interface CaptureDeps {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (event: NativeEvent) => void): Promise<() => void>;
  log: CaptureLog;
}

export interface IntervalTimers {
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

/** Polls "capture_device_changed" while capture runs; only owners that restart capture want it. */
export interface DeviceWatch {
  timers: IntervalTimers;
  /** The default device of a captured source has changed. */
  onChanged(): void;
  /** Ticks are skipped while this holds, e.g. while the owner restarts capture. */
  paused(): boolean;
}

/** The device lines of a "start_capture" reply, e.g. "remote: Speakers (48000Hz, 2ch)". */
function deviceLines(reply: unknown): string[] {
  const devices = (reply as { devices?: unknown } | null)?.devices;
  return Array.isArray(devices) ? devices.filter((d): d is string => typeof d === "string") : [];
}

export class CaptureSession {
  private current = 0;
  /** The run whose capture is open or opening; null once its stop was sent. */
  private capturing: number | null = null;
  private unlisteners: Array<() => void> = [];
  private watchTimer: unknown = null;

  constructor(
    private readonly deps: CaptureDeps,
    private readonly watch?: DeviceWatch,
  ) {}

  get epoch(): number {
    return this.current;
  }

  isCurrent(epoch: number): boolean {
    return epoch === this.current;
  }

  /**
   * Starts capture for the current run. Every listener of `handlers` stands before
   * "start_capture" is sent, so no early event is missed. Resolves with the device lines, or
   * null when the run was stopped meanwhile; a failure removes the listeners, ends the run and
   * rejects with the error.
   */
  async open(options: CaptureOptions, handlers: AudioHandlers): Promise<string[] | null> {
    const epoch = this.current;
    this.capturing = epoch;
    try {
      await this.subscribe(epoch, handlers);
      if (this.overtaken(epoch)) return null;
      const reply = await this.deps.invoke("start_capture", { options });
      if (this.overtaken(epoch)) {
        this.closeLateCapture();
        return null;
      }
      this.startWatch();
      return deviceLines(reply);
    } catch (error) {
      if (this.overtaken(epoch)) return null;
      this.end();
      throw error;
    }
  }

  /**
   * Stops and starts capture again inside the current run; its listeners stay. Resolves with
   * the new device lines, or null when the run ended meanwhile (nothing more is sent then).
   */
  async restart(options: CaptureOptions): Promise<string[] | null> {
    const epoch = this.current;
    try {
      await this.deps.invoke("stop_capture");
      if (this.overtaken(epoch)) return null;
      const reply = await this.deps.invoke("start_capture", { options });
      if (this.overtaken(epoch)) {
        this.closeLateCapture();
        return null;
      }
      return deviceLines(reply);
    } catch (error) {
      if (this.overtaken(epoch)) return null;
      throw error;
    }
  }

  /** Ends the run, then stops capture; a failing "stop_capture" is logged. */
  async stop(): Promise<void> {
    this.end();
    await this.stopCapture();
  }

  /**
   * Stops capture but keeps the run's listeners: the events of the capture's final flush still
   * arrive until `end`.
   */
  async stopCapture(): Promise<void> {
    this.capturing = null;
    this.stopWatch();
    try {
      await this.deps.invoke("stop_capture");
    } catch (error) {
      this.deps.log.error("Failed to stop capture", error);
    }
  }

  /** Ends the run without a native call: its listeners go and its late events are dropped. */
  end(): void {
    this.current += 1;
    this.capturing = null;
    this.stopWatch();
    for (const unlisten of this.unlisteners.splice(0)) {
      try {
        unlisten();
      } catch {
        // a listener that is already gone is fine
      }
    }
  }

  /** The owner goes away: the run ends and capture stops, whatever that answers. */
  dispose(): void {
    this.end();
    this.deps.invoke("stop_capture").catch(() => {});
  }

  /** Adds every listener; resolves when all stand, fails when any could not be added. */
  private async subscribe(epoch: number, handlers: AudioHandlers): Promise<void> {
    const entries = Object.entries(handlers) as Array<[string, (payload: unknown) => void]>;
    const results = await Promise.allSettled(
      entries.map(async ([event, handle]) => {
        const unlisten = await this.deps.listen(event, (e) => {
          if (this.isCurrent(epoch)) handle(e.payload);
        });
        if (this.isCurrent(epoch)) this.unlisteners.push(unlisten);
        else unlisten();
      }),
    );
    const failed = results.find((r): r is PromiseRejectedResult => r.status === "rejected");
    if (failed) throw failed.reason;
  }

  /** The run ended, or its capture was stopped, while a command of it was pending. */
  private overtaken(epoch: number): boolean {
    return !this.isCurrent(epoch) || this.capturing !== epoch;
  }

  /**
   * A start that answered after its run was stopped: the stop was meant for it, so close what it
   * opened, unless a newer run has begun capturing meanwhile.
   */
  private closeLateCapture(): void {
    if (this.capturing === null) this.deps.invoke("stop_capture").catch(() => {});
  }

  private startWatch(): void {
    const watch = this.watch;
    if (!watch) return;
    this.watchTimer = watch.timers.setInterval(() => void this.checkDevice(watch), DEVICE_WATCH_MS);
  }

  private stopWatch(): void {
    if (this.watchTimer === null) return;
    this.watch?.timers.clearInterval(this.watchTimer);
    this.watchTimer = null;
  }

  private async checkDevice(watch: DeviceWatch): Promise<void> {
    if (watch.paused()) return;
    const epoch = this.current;
    let changed: unknown;
    try {
      changed = await this.deps.invoke("capture_device_changed");
    } catch (error) {
      this.deps.log.debug("Device check failed", { error: nativeErrorMessage(error) });
      return;
    }
    if (changed === true && this.isCurrent(epoch)) watch.onChanged();
  }
}
