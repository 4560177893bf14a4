// The workspace's main area: the first matching case of preflight, summary, record list, pair
// list, answer card or empty state.
import { useEffect, useRef } from "react";
import { ANSWER_SCROLL_ATTRIBUTE, AnswerCard } from "../../answers/answerView";
import { PreflightPanel } from "../audioCheck";
import { bilingual_text } from "../../base/i18n";
import type { WorkspaceView } from "./derive";
import { EmptyState } from "./EmptyState";
import type { LiveWorkspaceInputs } from "./inputs";
import { PairCard } from "./PairCard";
import { SessionSummary } from "./SessionSummary";
import { TurnRecordCard } from "./TurnRecordCard";
import { WindowedColumn } from "./WindowedColumn";

/** Heights of a record card and a pair card not drawn yet (one line of question, the meta line). */
const ESTIMATED_RECORD_PX = 64;
const ESTIMATED_PAIR_PX = 72;

export interface MainAreaProps {
  inputs: LiveWorkspaceInputs;
  view: WorkspaceView;
  onBackToAnswers(): void;
  onHideSummary(): void;
}

export function MainArea({ inputs, view, onBackToAnswers, onHideSummary }: MainAreaProps) {
  const scroller = useRef<HTMLDivElement>(null);
  // Another answer starts at its top.
  const currentId = view.currentIndex >= 0 ? inputs.pairs[view.currentIndex]?.id : undefined;
  useEffect(() => {
    if (currentId !== undefined && scroller.current) scroller.current.scrollTop = 0;
  }, [currentId]);

  if (view.main === "preflight") {
    const { preflight } = inputs;
    return (
      <div className="flex min-h-0 flex-1 flex-col gap-1.5 p-2" data-testid="live-main" data-case="preflight">
        {inputs.pairs.length > 0 && (
          <button
            type="button"
            data-testid="back-to-answers"
            onClick={onBackToAnswers}
            className="self-start px-1 text-xs text-accent-soft hover:text-accent-softer hover:underline"
          >
            {bilingual_text(`返回本场问答（${inputs.pairs.length}）`, `Back to answers (${inputs.pairs.length})`)}
          </button>
        )}
        <div className="flex min-h-0 flex-1 flex-col">
          <PreflightPanel
            audio={preflight.audio}
            profile={preflight.profile}
            account={preflight.account}
            profiles={preflight.profiles}
            activeProfileId={preflight.activeProfileId}
            recordSelf={inputs.listeningSettings.recordSelf}
            scenario={inputs.scenario}
            onOpenSettings={inputs.onOpenSettings}
            onLogin={preflight.onLogin}
            onStart={inputs.onStart}
            onMockInterview={preflight.onMockInterview}
            onSwitchProfile={preflight.onSwitchProfile}
            listeningSettings={inputs.listeningSettings}
          />
        </div>
      </div>
    );
  }

  const current = view.currentIndex >= 0 ? inputs.pairs[view.currentIndex] : undefined;
  return (
    <div
      ref={scroller}
      data-testid="live-main"
      data-case={view.main}
      {...(view.split ? {} : { [ANSWER_SCROLL_ATTRIBUTE]: "" })}
      className="hud-scroll min-h-0 flex-1 overflow-y-auto px-3 py-2"
    >
      {view.main === "summary" && (
        <SessionSummary
          conversation={inputs.summary.conversation}
          questions={inputs.questions}
          answeredCount={inputs.pairs.length}
          onOpenReview={inputs.summary.onOpenReview}
          onShowAnswers={onHideSummary}
          onNewSession={inputs.summary.onNewSession}
          onOpenRecords={inputs.summary.onOpenRecords}
        />
      )}
      {view.main === "records" && (
        <WindowedColumn
          items={inputs.questions}
          keyOf={(record) => String(record.turnId)}
          render={(record) => <TurnRecordCard record={record} onAsk={inputs.onAsk} onFocus={inputs.onFocusQuestion} />}
          scroller={scroller}
          estimate={ESTIMATED_RECORD_PX}
          followEnd
        />
      )}
      {view.main === "pairs" && (
        <WindowedColumn
          items={inputs.pairs}
          keyOf={(pair) => pair.id}
          render={(pair) => <PairCard pair={pair} onFocus={inputs.onFocusQuestion} />}
          scroller={scroller}
          estimate={ESTIMATED_PAIR_PX}
        />
      )}
      {view.main === "answer" && current && (
        <AnswerCard pair={current} streaming={view.atLatest && inputs.streaming} fontScale={inputs.fontScale} />
      )}
      {view.main === "empty" && <EmptyState listening={inputs.isListening} scenario={inputs.scenario} />}
    </div>
  );
}
