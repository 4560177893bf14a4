// Tests that system audio (and optionally the microphone) reaches the app before listening
// starts: native capture runs without transcription, and only the level events are watched.
import { CaptureSession, type AudioLevelPayload } from "../capture";
import { createSharedValue, type SharedValue } from "../../base/lib";
import { nativeErrorMessage } from "../../base/native";
import type { AudioCheckDeps, AudioCheckState, SourceCheck } from "./types";

export const LEVEL_THRESHOLD = 0.003;
export const PASS_COUNT = 2;
export const CHECK_TIMEOUT_MS = 20000;

export function initialAudioCheckState(): AudioCheckState {
  return { remote: "idle", mic: "idle", remoteLevel: 0, micLevel: 0, devices: [], error: null, testing: false };
}

export class AudioCheckController {
  readonly state: SharedValue<AudioCheckState> = createSharedValue(initialAudioCheckState());
  private readonly capture: CaptureSession;
  private running = false;
  private remoteCount = 0;
  private micCount = 0;
  private timer: unknown = null;
  private destroyed = false;

  constructor(private readonly deps: AudioCheckDeps) {
    this.capture = new CaptureSession(deps);
  }

  private patch(change: Partial<AudioCheckState>): void {
    this.state.set({ ...this.state.get(), ...change });
  }

  async start({ mic = false }: { mic?: boolean } = {}): Promise<void> {
    if (this.running || this.destroyed) return;
    this.running = true;
    this.remoteCount = 0;
    this.micCount = 0;
    this.patch({ error: null, remote: "testing", mic: mic ? "testing" : "idle", testing: true });
    const options = mic ? { remote: true, self: true } : { remote: true };
    try {
      // Both listeners stand before capture starts, so the first level events are seen.
      const devices = await this.capture.open(options, {
        "audio:level": (payload) => this.onLevel(payload),
        "audio:error": (payload) => {
          const message = (payload as { message?: unknown } | null)?.message;
          this.patch({ error: this.deps.translate(typeof message === "string" ? message : String(message)) });
        },
      });
      if (devices === null) return; // stopped meanwhile; stop already settled the rows
      this.patch({ devices });
      this.timer = this.deps.timers.setTimeout(() => void this.stop(), CHECK_TIMEOUT_MS);
      this.endEarlyIfDone();
    } catch (error) {
      const message = this.deps.translate(nativeErrorMessage(error));
      this.deps.log.error("Audio check failed to start", error);
      this.running = false;
      this.patch({
        error: message,
        remoteLevel: 0,
        micLevel: 0,
        testing: false,
        remote: "failed",
        mic: mic ? "failed" : "idle",
      });
    }
  }

  async stop(): Promise<void> {
    if (!this.running) return;
    this.running = false;
    this.clearTimer();
    const s = this.state.get();
    const fail = (c: SourceCheck): SourceCheck => (c === "testing" ? "failed" : c);
    this.patch({ remoteLevel: 0, micLevel: 0, testing: false, remote: fail(s.remote), mic: fail(s.mic) });
    await this.capture.stop();
  }

  /** Ends a running test without touching the rows; the component is going away. */
  destroy(): void {
    this.destroyed = true;
    if (!this.running) return;
    this.running = false;
    this.clearTimer();
    this.capture.dispose();
  }

  private clearTimer(): void {
    if (this.timer !== null) this.deps.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private onLevel(payload: Partial<AudioLevelPayload> | null): void {
    const rms = typeof payload?.rms === "number" ? payload.rms : 0;
    const loud = rms >= LEVEL_THRESHOLD;
    const s = this.state.get();
    if (payload?.source === "remote") {
      this.remoteCount = loud ? this.remoteCount + 1 : 0;
      const passed = this.remoteCount >= PASS_COUNT && s.remote === "testing";
      this.patch({ remoteLevel: rms, ...(passed ? { remote: "passed" as const } : {}) });
    } else {
      this.micCount = loud ? this.micCount + 1 : 0;
      const passed = this.micCount >= PASS_COUNT && s.mic === "testing";
      this.patch({ micLevel: rms, ...(passed ? { mic: "passed" as const } : {}) });
    }
    this.endEarlyIfDone();
  }

  private endEarlyIfDone(): void {
    const s = this.state.get();
    if (this.running && s.remote === "passed" && (s.mic === "idle" || s.mic === "passed")) void this.stop();
  }
}
