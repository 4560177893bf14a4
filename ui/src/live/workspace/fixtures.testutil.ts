// Inputs for the workspace as the root would give them, with recording actions.
import { vi } from "vitest";
import type { AnswerPair } from "../../answers/answerView";
import { createSharedValue } from "../../base/lib";
import { initialAudioCheckState, type AudioCheckHandle } from "../audioCheck";
import type { QuestionRecord } from "../pipeline/types";
import type { TurnSnapshot } from "../turns";
import type { LiveWorkspaceInputs } from "./inputs";

export const IDLE: TurnSnapshot = { state: "idle", turnId: 0, text: "", pending: 0, speculating: false };

export function record(turnId: number, over: Partial<QuestionRecord> = {}): QuestionRecord {
  const text = over.text ?? `question ${turnId}?`;
  return {
    turnId,
    text,
    question: text,
    status: "answered",
    commitReason: "silence",
    committedAt: 0,
    metrics: { turnId, text },
    ...over,
  };
}

export const pair = (n: number, answer = `- answer ${n}`): AnswerPair => ({ id: `a${n}`, question: `question ${n}?`, answer });

export function audioHandle(): AudioCheckHandle {
  return { ...initialAudioCheckState(), start: vi.fn(async () => undefined), stop: vi.fn(async () => undefined) };
}

export function workspaceInputs(over: Partial<LiveWorkspaceInputs> = {}): LiveWorkspaceInputs {
  return {
    isListening: false,
    deviceInfo: "",
    error: null,
    levels: createSharedValue({ level: 0, selfLevel: 0 }),
    recordingSelf: false,
    quotaExhausted: false,
    turn: IDLE,
    questions: [],
    pairs: [],
    streaming: false,
    pairIndex: null,
    fontScale: 1,
    opacity: 1,
    clickThrough: false,
    layout: "hud",
    scenario: "interview",
    quality: undefined,
    cloudBalanceSeconds: undefined,
    capturing: false,
    preflight: {
      audio: audioHandle(),
      profile: { resume: "cv", jobDescription: "jd" },
      account: { kind: "byok" },
      profiles: [{ id: "p1", name: "" }],
      activeProfileId: "p1",
      onLogin: vi.fn(),
      onMockInterview: vi.fn(),
      onSwitchProfile: vi.fn(),
    },
    summary: { conversation: null, onOpenReview: vi.fn(), onNewSession: vi.fn(), onOpenRecords: vi.fn() },
    listeningSettings: { language: "en", onLanguageChange: vi.fn(), autoAsk: true, onAutoAskChange: vi.fn() },
    onStart: vi.fn(),
    onStop: vi.fn(),
    onCommitNow: vi.fn(),
    onDiscard: vi.fn(),
    onAsk: vi.fn(),
    onClearQuestions: vi.fn(),
    onOpenSettings: vi.fn(),
    onPairIndexChange: vi.fn(),
    onFontScaleChange: vi.fn(),
    onOpacityChange: vi.fn(),
    onToggleClickThrough: vi.fn(),
    onShowChat: vi.fn(),
    onLayoutChange: vi.fn(),
    onFocusQuestion: vi.fn(),
    onScreenshot: vi.fn(),
    onAddPage: vi.fn(),
    onQualityChange: vi.fn(),
    ...over,
  };
}
