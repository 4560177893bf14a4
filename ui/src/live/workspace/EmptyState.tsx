import { Mic } from "lucide-react";
import { bilingual_text } from "../../base/i18n";
import { scenarioLabels, type LiveScenarioId } from "../../services/prompts";

/** What the main area says before anything was heard. */
export function EmptyState({ listening, scenario }: { listening: boolean; scenario: LiveScenarioId }) {
  const { zh, en } = scenarioLabels(scenario).counterpart;
  return (
    <div data-testid="live-empty" className="flex h-full flex-col items-center justify-center gap-2 p-6 text-center">
      <Mic size={28} className="text-neutral-500" aria-hidden />
      <p className="text-sm text-neutral-200">
        {listening
          ? bilingual_text(`正在等待${zh}说话…`, `Waiting for ${en} to speak…`)
          : bilingual_text('点击"开始收听"捕获系统音频', 'Click "Start listening" to capture system audio')}
      </p>
      <p className="text-xs text-balance text-neutral-400">
        {bilingual_text(
          `自动识别${zh}的完整问题（会等对方说完），并给出回应要点`,
          `Detects the full question from ${en} (waits until they finish) and suggests what to say`,
        )}
      </p>
    </div>
  );
}
