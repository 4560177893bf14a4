import { Camera, Mic } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { ChatMessage } from "../../history";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { useFollowEnd } from "../../base/lib/followEnd";
import { useWindowedList } from "../../base/lib/windowedList";
import { isLiveScenario, scenarioLabels, type ScenarioId } from "../../services/prompts";
import { ANSWER_SCROLL_ATTRIBUTE } from "./answerScroll";
import { MessageItem } from "./MessageItem";

const FOLLOW_DISTANCE_PX = 60;
const HIGHLIGHT_MS = 1500;
const SCREENSHOT_HOTKEY = "Ctrl+Shift+1";
/** Space between messages and around the list (the scroller's padding), in px. */
const GAP_PX = 12;
/** Height of a message not drawn yet: about a question or a short answer. */
const ESTIMATED_MESSAGE_PX = 160;

export interface MessageListProps {
  messages: readonly ChatMessage[];
  currentMode: ScenarioId;
  isStreaming: boolean;
  onCopyMessage: (text: string) => Promise<boolean> | void;
  /** A request to bring one message into view; a new object asks again. */
  focus?: { id: string } | null;
  onStartListening?: () => void;
  onScreenshot?: () => void;
}

function EmptyNotice({
  currentMode,
  onStartListening,
  onScreenshot,
}: Pick<MessageListProps, "currentMode" | "onStartListening" | "onScreenshot">) {
  const live = isLiveScenario(currentMode);
  const counterpart = live ? scenarioLabels(currentMode).counterpart : undefined;
  return (
    <div
      className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center text-sm text-neutral-400"
      data-testid="messages-empty"
    >
      <p>
        {counterpart
          ? bilingual_text(
              `${counterpart.zh}的问题和建议回答会显示在这里`,
              `Questions from ${counterpart.en} and suggested replies appear here`,
            )
          : bilingual_text("输入问题，开始对话", "Type a question to start")}
      </p>
      {live && (onStartListening || onScreenshot) && (
        <div className="flex flex-wrap justify-center gap-2">
          {onStartListening && (
            <button
              type="button"
              onClick={onStartListening}
              className="bg-main flex items-center gap-1.5 rounded-md bg-main px-3 py-1.5 text-main-fg hover:bg-main-hover"
            >
              <Mic size={14} aria-hidden />
              {bilingual_text("实时收听", "Live listening")}
            </button>
          )}
          {onScreenshot && (
            <button
              type="button"
              onClick={onScreenshot}
              className="flex items-center gap-1.5 rounded-md bg-fg/10 px-3 py-1.5 text-neutral-200 hover:bg-fg/15"
            >
              <Camera size={14} aria-hidden />
              {bilingual_text("截图解题", "Solve from screenshot")}
              <kbd className="font-mono text-xs text-neutral-500">{SCREENSHOT_HOTKEY}</kbd>
            </button>
          )}
        </div>
      )}
      <p className="text-xs text-neutral-500">{bilingual_text("也可以在下方输入或粘贴题目", "Or type or paste a question below")}</p>
    </div>
  );
}

/**
 * The chat column: the messages in order, following the end while the user stays near it. Only
 * the messages on screen (and a margin) are drawn, so a long session keeps a short page.
 */
export function MessageList({
  messages,
  currentMode,
  isStreaming,
  onCopyMessage,
  focus,
  onStartListening,
  onScreenshot,
}: MessageListProps) {
  useUiLanguage();
  const scrollRef = useRef<HTMLDivElement>(null);
  const [highlightedId, setHighlightedId] = useState<string | null>(null);
  const keys = useMemo(() => messages.map((m) => m.id), [messages]);
  const follow = useFollowEnd(scrollRef, messages.length, FOLLOW_DISTANCE_PX);
  const windowed = useWindowedList(keys, { scroller: scrollRef, estimate: ESTIMATED_MESSAGE_PX, gap: GAP_PX, atEnd: follow.following });

  const onScroll = () => {
    follow.onScroll();
    windowed.onScroll();
  };

  // A focused message that is not drawn is scrolled to first, so that it is drawn.
  const { topOf } = windowed;
  useEffect(() => {
    if (!focus) return;
    const el = scrollRef.current;
    const index = keys.indexOf(focus.id);
    if (!el || index < 0) return;
    const target = Array.from(el.querySelectorAll<HTMLElement>("[data-message-id]")).find((item) => item.dataset.messageId === focus.id);
    if (target) target.scrollIntoView?.({ behavior: "smooth", block: "start" });
    else {
      follow.stop();
      el.scrollTop = topOf(index) + GAP_PX;
    }
    setHighlightedId(focus.id);
    const timer = setTimeout(() => setHighlightedId(null), HIGHLIGHT_MS);
    return () => clearTimeout(timer);
    // Only a new focus request scrolls; the list moving on does not repeat it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [focus]);

  const live = isLiveScenario(currentMode);
  return (
    <div
      ref={scrollRef}
      onScroll={onScroll}
      className="hud-scroll flex h-full flex-col overflow-y-auto p-3"
      data-testid="message-list"
      {...{ [ANSWER_SCROLL_ATTRIBUTE]: "" }}
    >
      {messages.length === 0 ? (
        <EmptyNotice currentMode={currentMode} onStartListening={onStartListening} onScreenshot={onScreenshot} />
      ) : (
        <>
          <div aria-hidden className="shrink-0" style={{ height: windowed.before }} data-testid="messages-before" />
          {messages.slice(windowed.start, windowed.end).map((message, j) => (
            <div
              key={message.id}
              ref={windowed.measure(message.id)}
              className="flex shrink-0 flex-col"
              style={j > 0 ? { marginTop: GAP_PX } : undefined}
            >
              <MessageItem
                message={message}
                onCopy={onCopyMessage}
                interview={live}
                streaming={isStreaming && windowed.start + j === messages.length - 1}
                highlighted={highlightedId === message.id}
              />
            </div>
          ))}
          <div aria-hidden className="shrink-0" style={{ height: windowed.after }} data-testid="messages-after" />
        </>
      )}
    </div>
  );
}
