// What the workspace shows, decided from its inputs and its two flags on every render.
import type { QuestionRecord } from "../pipeline/types";
import { currentPairIndex, isLowBalance, skippedCount } from "./format";
import type { LiveWorkspaceInputs } from "./inputs";

/** The panel's own memory between renders. */
export interface WorkspaceFlags {
  /** "Before you start" was asked for while answers exist. */
  preflightRequested: boolean;
  /** The session summary shows after listening stopped. */
  summaryVisible: boolean;
  /** Listening as of the last render, to notice starts and stops. */
  wasListening: boolean;
}

export const initialFlags = (isListening: boolean): WorkspaceFlags => ({
  preflightRequested: false,
  summaryVisible: false,
  wasListening: isListening,
});

/**
 * The flags after a render with these inputs: a start clears both; a stop with answers shows the
 * summary; an empty pair list hides it. Returns the same object when nothing changed.
 */
export function nextFlags(flags: WorkspaceFlags, isListening: boolean, pairCount: number): WorkspaceFlags {
  let next = flags;
  if (isListening !== flags.wasListening) {
    next = isListening
      ? { preflightRequested: false, summaryVisible: false, wasListening: true }
      : { ...flags, summaryVisible: pairCount > 0, wasListening: false };
  }
  if (pairCount === 0 && next.summaryVisible) next = { ...next, summaryVisible: false };
  return next;
}

export type MainCase = "preflight" | "summary" | "records" | "pairs" | "answer" | "empty" | "none";

export interface WorkspaceView {
  preflightShown: boolean;
  summaryShown: boolean;
  /** -1 without pairs. */
  currentIndex: number;
  atLatest: boolean;
  pending: QuestionRecord[];
  checking: boolean;
  skipped: number;
  turnActive: boolean;
  lowBalance: boolean;
  split: boolean;
  main: MainCase;
}

type ViewInputs = Pick<
  LiveWorkspaceInputs,
  "isListening" | "pairs" | "pairIndex" | "questions" | "turn" | "cloudBalanceSeconds" | "layout"
>;

export function deriveWorkspace(inputs: ViewInputs, flags: Pick<WorkspaceFlags, "preflightRequested" | "summaryVisible">): WorkspaceView {
  const pairCount = inputs.pairs.length;
  const preflightShown = !inputs.isListening && (pairCount === 0 || flags.preflightRequested);
  const summaryShown = !inputs.isListening && flags.summaryVisible && !preflightShown;
  const currentIndex = currentPairIndex(inputs.pairIndex, pairCount);
  const pending = inputs.questions.filter((q) => q.status === "pending");
  const turnActive = inputs.turn.state !== "idle";
  const split = inputs.layout === "split";
  const records = inputs.questions.length > 0;

  let main: MainCase = "none";
  if (preflightShown) main = "preflight";
  else if (summaryShown) main = "summary";
  else if (split && records) main = "records";
  else if (split && pairCount > 0) main = "pairs";
  else if (!split && currentIndex >= 0) main = "answer";
  else if (!turnActive && pending.length === 0) main = "empty";

  return {
    preflightShown,
    summaryShown,
    currentIndex,
    atLatest: currentIndex === pairCount - 1,
    pending,
    checking: inputs.questions.some((q) => q.status === "checking"),
    skipped: skippedCount(inputs.questions),
    turnActive,
    lowBalance: isLowBalance(inputs.cloudBalanceSeconds),
    split,
    main,
  };
}
