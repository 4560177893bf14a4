// A controller wired to the in-process native bridge and vi's fake clock.
import { vi } from "vitest";
import { FakeNative } from "../capture/fakeNative.testutil";
import { translateNativeError } from "../../base/nativeErrors";
import { AudioCheckController } from "./controller";
import type { AudioCheckDeps } from "./types";

export function makeCheckHarness() {
  const native = new FakeNative();
  native.handle("start_capture", ({ options }) => ({
    devices: (options as { self?: boolean }).self
      ? ["remote: Speakers (48000Hz, 2ch)", "self: USB Mic (Front) (44100Hz, 1ch)"]
      : ["remote: Speakers (48000Hz, 2ch)"],
  }));
  const log = { debug: vi.fn(), error: vi.fn() };
  const deps: AudioCheckDeps = {
    invoke: native.invoke,
    listen: native.listen,
    timers: {
      setTimeout: (fn, ms) => setTimeout(fn, ms),
      clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    },
    log,
    translate: translateNativeError,
  };
  const level = (source: "remote" | "self", rms: number) => native.emit("audio:level", { source, rms });
  const listening = () => native.listenerCount("audio:level") + native.listenerCount("audio:error");
  return { native, deps, log, level, listening, make: () => new AudioCheckController(deps) };
}
