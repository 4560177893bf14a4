import { Check, Copy } from "lucide-react";
import { memo } from "react";
import type { ChatMessage } from "../../history";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { AnswerCard } from "./AnswerCard";
import { MessageMarkdown } from "./MessageMarkdown";
import { TranslationLine } from "./TranslationLine";
import { useCopiedFlag } from "./useCopiedFlag";

export interface MessageItemProps {
  message: ChatMessage;
  /** Copies the text; resolves false when the copy failed (the caller reports that). */
  onCopy: (text: string) => Promise<boolean> | void;
  /** A live scenario: answers as cards, questions with their translation. */
  interview: boolean;
  streaming: boolean;
  highlighted: boolean;
}

function MessageItemView({ message, onCopy, interview, streaming, highlighted }: MessageItemProps) {
  // Subscribed so the memoised item still follows the UI language and discreet mode.
  useUiLanguage();
  const [copied, markCopied] = useCopiedFlag();

  const isUser = message.role === "user";
  const copy = async () => {
    const ok = await onCopy(message.content);
    if (ok !== false) markCopied();
  };
  const copyLabel = bilingual_text("复制消息", "Copy message");

  return (
    <div
      data-testid="message"
      data-message-id={message.id}
      data-role={message.role}
      data-highlighted={String(highlighted)}
      className={`group relative flex max-w-[80%] flex-col ${isUser ? "enter-from-right self-end items-end" : "enter-from-left self-start items-start"}`}
    >
      <div
        className={`rounded-lg px-3 py-2 text-sm ${highlighted ? "ring-2 ring-amber-400" : ""} ${
          isUser ? "bg-accent/20 text-neutral-100" : "bg-fg/5 text-neutral-200"
        }`}
      >
        {isUser ? (
          <>
            <p className="whitespace-pre-wrap break-words">{message.content}</p>
            {interview && <TranslationLine text={message.content} style={{ fontSize: 12 }} />}
          </>
        ) : interview ? (
          <AnswerCard
            pair={{ id: message.id, question: "", answer: message.content }}
            streaming={streaming}
            fontScale={0}
            showQuestion={false}
          />
        ) : (
          <MessageMarkdown text={message.content} />
        )}
      </div>
      {!isUser && message.content !== "" && (
        <button
          type="button"
          aria-label={copyLabel}
          title={copyLabel}
          data-testid="message-copy"
          data-copied={String(copied)}
          onClick={() => void copy()}
          className="mt-1 rounded-sm p-1 text-neutral-500 opacity-0 transition group-hover:opacity-100 hover:text-neutral-200 focus-visible:opacity-100"
        >
          {copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
        </button>
      )}
    </div>
  );
}

export const MessageItem = memo(MessageItemView);
