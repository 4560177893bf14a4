import { useEffect, useState, useSyncExternalStore } from "react";
import { createSharedValue } from "../base/lib";
import { LiveListeningController, SILENT_LEVELS, initialListeningState } from "./controller";
import { defaultLiveDeps } from "./defaultDeps";
import type { ListeningInputs, ListeningState, LiveDeps } from "./types";

const NOT_STARTED: ListeningState = initialListeningState();
const NO_LEVELS = createSharedValue(SILENT_LEVELS);
const noop = () => () => {};

/**
 * One controller per mounted component; it stops capture when the component goes away. The
 * latest inputs are handed over on every render, so each step reads current settings.
 */
export function useLiveListening(inputs: ListeningInputs, makeDeps: () => LiveDeps = defaultLiveDeps) {
  const [controller, setController] = useState<LiveListeningController | null>(null);
  useEffect(() => {
    const created = new LiveListeningController(makeDeps(), inputs);
    setController(created);
    return () => created.dispose();
    // Created once per mount; inputs follow through setInputs below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  useEffect(() => {
    controller?.setInputs(inputs);
  });
  const state = useSyncExternalStore(controller ? controller.state.subscribe : noop, controller ? controller.state.get : () => NOT_STARTED);
  // The levels are not read here: only the meters subscribe to them.
  return { controller, state, levels: controller?.levels ?? NO_LEVELS };
}
