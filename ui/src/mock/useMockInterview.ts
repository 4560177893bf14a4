import { useEffect, useMemo, useState, useSyncExternalStore } from "react";
import type { TranscriptEntry } from "../history";
import { ANSWER_LEAD_MS, MockInterviewController } from "./controller";
import { defaultMockDeps } from "./defaultDeps";
import type { AskedQuestion, MockDeps, MockInputs, MockInterviewConfig, MockPhase, MockState, ReferenceAnswer } from "./types";

/** What the mock interview screen reads and calls. */
export interface MockInterview {
  phase: MockPhase;
  active: boolean;
  config: MockInterviewConfig | null;
  questions: string[];
  index: number;
  asked: AskedQuestion[];
  answerTurns: TranscriptEntry[];
  level: number;
  error: string | null;
  usedFallback: boolean;
  reference: ReferenceAnswer | null;
  start(config: MockInterviewConfig): void;
  next(): void;
  finish(): void;
  skipSpeaking(): void;
  repeat(): void;
  cancel(): void;
}

/** While answering: the answers that belong to the last asked question. */
export function answerTurnsOf(state: Pick<MockState, "phase" | "asked" | "transcript">): TranscriptEntry[] {
  const last = state.asked[state.asked.length - 1];
  if (state.phase !== "answering" || !last) return [];
  return state.transcript.filter((entry) => entry.tsStart >= last.answerFrom - ANSWER_LEAD_MS);
}

export function mockView(state: MockState, controller: MockInterviewController): MockInterview {
  return {
    phase: state.phase,
    active: state.phase !== "idle",
    config: state.config,
    questions: state.questions,
    index: state.index,
    asked: state.asked,
    answerTurns: answerTurnsOf(state),
    level: state.level,
    error: state.error,
    usedFallback: state.usedFallback,
    reference: state.references[state.index] ?? null,
    start: (config) => void controller.start(config),
    next: () => controller.next(),
    finish: () => void controller.finish(),
    skipSpeaking: () => controller.skipSpeaking(),
    repeat: () => void controller.repeat(),
    cancel: () => controller.cancel(),
  };
}

/**
 * One controller per mounted component; unmounting during a run ends it as a quit does. The
 * latest inputs are handed over on every render, so a change of provider or profile reaches the
 * next request.
 */
export function useMockInterview(inputs: MockInputs, makeDeps: () => MockDeps = defaultMockDeps): MockInterview {
  const [controller] = useState(() => new MockInterviewController(makeDeps(), inputs));
  useEffect(() => {
    controller.setInputs(inputs);
  });
  useEffect(() => () => controller.dispose(), [controller]);
  const state = useSyncExternalStore(controller.state.subscribe, controller.state.get);
  return useMemo(() => mockView(state, controller), [state, controller]);
}
