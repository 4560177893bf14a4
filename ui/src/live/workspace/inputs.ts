// What the root hands the live workspace on every render: the listening controller's state, the
// session's question records and answer pairs, the display choices, and the actions the panel may
// ask for. The panel owns no listening logic; it only shows these and asks for changes.
import type { AnswerPair, FontScale } from "../../answers/answerView";
import type { AccountStatus, AudioCheckHandle } from "../audioCheck";
import type { Conversation } from "../../history";
import type { SharedValue } from "../../base/lib";
import type { AudioLevels } from "..";
import type { ListeningSettingsPanelProps } from "../listeningControls";
import type { QuestionRecord } from "../pipeline/types";
import type { LiveScenarioId } from "../../services/prompts";
import type { Quality } from "../../services/providers";
import type { Profile } from "../../services/settings";
import type { TurnSnapshot } from "../turns";

export type WorkspaceLayout = "hud" | "split";

/**
 * The listening controller's levels. The meters subscribe to it themselves, so a level event
 * redraws a meter and nothing else.
 */
export type LevelSource = Pick<SharedValue<AudioLevels>, "get" | "subscribe">;

/** What the "Before you start" panel needs besides the workspace's own inputs. */
export interface PreflightInputs {
  audio: AudioCheckHandle;
  profile: Pick<Profile, "resume" | "jobDescription">;
  account: AccountStatus;
  profiles: ReadonlyArray<Pick<Profile, "id" | "name">>;
  activeProfileId: string;
  onLogin(): void;
  /** Offered in the interview scenario. */
  onMockInterview(): void;
  onSwitchProfile(id: string): void;
}

/** The session summary's record and the actions behind its buttons. */
export interface SummaryInputs {
  conversation: Conversation | null;
  onOpenReview(): void;
  onNewSession(): void;
  onOpenRecords(): void;
}

export interface LiveWorkspaceInputs {
  // From the listening controller's state.
  isListening: boolean;
  /** Device lines joined by "；". */
  deviceInfo: string;
  error: string | null;
  /** The remote level and the microphone's. */
  levels: LevelSource;
  recordingSelf: boolean;
  quotaExhausted: boolean;
  turn: TurnSnapshot;
  /** One record per committed turn, at most 50. */
  questions: readonly QuestionRecord[];

  // The session's chat messages paired as question and answer (empty outside a live scenario).
  pairs: readonly AnswerPair[];
  /** The last answer is still being written. */
  streaming: boolean;
  /** Which pair the overlay shows; null follows the latest. */
  pairIndex: number | null;

  fontScale: FontScale;
  opacity: number;
  clickThrough: boolean;
  layout: WorkspaceLayout;
  scenario: LiveScenarioId;
  quality: Quality | undefined;
  /** Given only when transcription runs on the cloud and the user is signed in. */
  cloudBalanceSeconds: number | undefined;
  /** A screenshot is being taken. */
  capturing: boolean;

  preflight: PreflightInputs;
  summary: SummaryInputs;
  /** Passed through to the listening settings inside the preflight panel. */
  listeningSettings: ListeningSettingsPanelProps;

  // Actions, all carried out by the root.
  onStart(): void;
  onStop(): void;
  onCommitNow(): void;
  onDiscard(): void;
  onAsk(record: QuestionRecord): void;
  onClearQuestions(): void;
  onOpenSettings(): void;
  onPairIndexChange(index: number | null): void;
  onFontScaleChange(scale: FontScale): void;
  onOpacityChange(opacity: number): void;
  onToggleClickThrough(): void;
  /** Closes the live panel so the chat column shows. */
  onShowChat(): void;
  onLayoutChange(layout: WorkspaceLayout): void;
  /**
   * Split view: scroll the chat column to this question; a record gives its turn, a pair of a
   * reopened session only the text.
   */
  onFocusQuestion(question: string, turnId?: number): void;
  onScreenshot(): void;
  onAddPage(): void;
  onQualityChange(quality: Quality): void;
}
