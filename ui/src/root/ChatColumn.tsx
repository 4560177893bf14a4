// The chat column: every message, and below it the question box with the new-conversation button.
import { MessageSquarePlus } from "lucide-react";
import { MessageList } from "../answers/answerView";
import type { ChatMessage } from "../history";
import { bilingual_text } from "../base/i18n";
import { QuestionInput } from "../live/listeningControls";
import type { ScenarioId } from "../services/prompts";

export interface ChatColumnProps {
  messages: readonly ChatMessage[];
  currentMode: ScenarioId;
  streaming: boolean;
  loading: boolean;
  focus: { id: string } | null;
  onCopy(text: string): Promise<boolean> | void;
  /** Offered only while the live panel is closed. */
  onStartListening?: () => void;
  onScreenshot(): void;
  input: string;
  onInputChange(text: string): void;
  onSend(): void;
  onStop(): void;
  onPasteImages(files: File[]): void;
  hasPages: boolean;
  onNewConversation(): void;
}

export function ChatColumn(props: ChatColumnProps) {
  return (
    <div data-testid="chat-column" className="flex min-h-0 min-w-0 flex-1 flex-col">
      <div className="min-h-0 flex-1">
        <MessageList
          messages={props.messages}
          currentMode={props.currentMode}
          isStreaming={props.streaming}
          onCopyMessage={props.onCopy}
          focus={props.focus}
          onStartListening={props.onStartListening}
          onScreenshot={props.onScreenshot}
        />
      </div>
      <div className="flex items-end gap-2 border-t border-fg/10 p-2">
        {props.messages.length > 0 && (
          // An icon beside the box, so the question box keeps its width in a narrow column.
          <button
            type="button"
            data-testid="new-conversation"
            aria-label={bilingual_text("新对话", "New conversation")}
            title={bilingual_text("新对话（当前对话已保存到历史记录）", "New conversation (this one is saved in History)")}
            onClick={props.onNewConversation}
            className="flex size-11 shrink-0 items-center justify-center rounded-xl border border-fg/10 bg-fg/5 text-neutral-300 hover:bg-fg/10 hover:text-neutral-100"
          >
            <MessageSquarePlus size={18} aria-hidden />
          </button>
        )}
        <div className="min-w-0 flex-1">
          <QuestionInput
            value={props.input}
            onChange={props.onInputChange}
            onSend={props.onSend}
            isLoading={props.loading}
            onStop={props.onStop}
            onPasteImages={props.onPasteImages}
            hasPages={props.hasPages}
          />
        </div>
      </div>
    </div>
  );
}
