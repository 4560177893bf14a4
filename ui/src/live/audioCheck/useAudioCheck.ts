import { useEffect, useState, useSyncExternalStore } from "react";
import { AudioCheckController, initialAudioCheckState } from "./controller";
import { defaultAudioCheckDeps } from "./defaultDeps";
import type { AudioCheckDeps, AudioCheckState } from "./types";

/** The controller as the panel uses it: its current state and its two operations. */
export interface AudioCheckHandle extends AudioCheckState {
  start(options?: { mic?: boolean }): Promise<void>;
  stop(): Promise<void>;
}

const IDLE = initialAudioCheckState();
const noop = () => () => {};
const nothing = async () => undefined;

/** One controller per mounted component; unmounting ends a running test. */
export function useAudioCheck(makeDeps: () => AudioCheckDeps = defaultAudioCheckDeps): AudioCheckHandle {
  const [controller, setController] = useState<AudioCheckController | null>(null);
  useEffect(() => {
    const created = new AudioCheckController(makeDeps());
    setController(created);
    return () => created.destroy();
    // Created once per mount.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  const state = useSyncExternalStore(controller ? controller.state.subscribe : noop, controller ? controller.state.get : () => IDLE);
  return {
    ...state,
    start: controller ? (options) => controller.start(options) : nothing,
    stop: controller ? () => controller.stop() : nothing,
  };
}
