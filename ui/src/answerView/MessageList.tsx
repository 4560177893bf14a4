import { Camera, Mic } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import type { ChatMessage } from "../history";
import { bilingual_text, useUiLanguage } from "../i18n";
import { isLiveScenario, scenarioLabels, type ScenarioId } from "../prompts";
import { ANSWER_SCROLL_ATTRIBUTE } from "./answerScroll";
import { MessageItem } from "./MessageItem";

const FOLLOW_DISTANCE_PX = 60;
const HIGHLIGHT_MS = 1500;
const SCREENSHOT_HOTKEY = "Ctrl+Shift+1";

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

function EmptyNotice({ currentMode, onStartListening, onScreenshot }: Pick<MessageListProps, "currentMode" | "onStartListening" | "onScreenshot">) {
  const live = isLiveScenario(currentMode);
  const counterpart = live ? scenarioLabels(currentMode).counterpart : undefined;
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-6 text-center text-sm text-neutral-400" data-testid="messages-empty">
      <p>
        {counterpart
          ? bilingual_text(`${counterpart.zh}的问题和建议回答会显示在这里`, `Questions from ${counterpart.en} and suggested replies appear here`)
          : bilingual_text("输入问题，开始对话", "Type a question to start")}
      </p>
      {live && (onStartListening || onScreenshot) && (
        <div className="flex flex-wrap justify-center gap-2">
          {onStartListening && (
            <button type="button" onClick={onStartListening} className="bg-main flex items-center gap-1.5 rounded-md bg-main px-3 py-1.5 text-main-fg hover:bg-main-hover">
              <Mic size={14} aria-hidden />
              {bilingual_text("实时收听", "Live listening")}
            </button>
          )}
          {onScreenshot && (
            <button type="button" onClick={onScreenshot} className="flex items-center gap-1.5 rounded-md bg-fg/10 px-3 py-1.5 text-neutral-200 hover:bg-fg/15">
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

/** The chat column: every message in order, following the end while the user stays near it. */
export function MessageList({ messages, currentMode, isStreaming, onCopyMessage, focus, onStartListening, onScreenshot }: MessageListProps) {
  useUiLanguage();
  const scrollRef = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const [highlightedId, setHighlightedId] = useState<string | null>(null);

  const scrollToEnd = useCallback(() => {
    const el = scrollRef.current;
    if (el) el.scrollTop = el.scrollHeight;
  }, []);

  const onScroll = () => {
    const el = scrollRef.current;
    if (el) following.current = el.scrollHeight - el.scrollTop - el.clientHeight <= FOLLOW_DISTANCE_PX;
  };

  // A new message turns following back on.
  useLayoutEffect(() => {
    following.current = true;
    scrollToEnd();
  }, [messages.length, scrollToEnd]);

  // Streamed updates keep the end in view while following.
  useLayoutEffect(() => {
    if (isStreaming && following.current) scrollToEnd();
  }, [messages, isStreaming, scrollToEnd]);

  useEffect(() => {
    if (!focus) return;
    const items = scrollRef.current?.querySelectorAll<HTMLElement>("[data-message-id]") ?? [];
    const target = Array.from(items).find((item) => item.dataset.messageId === focus.id);
    if (!target) return;
    target.scrollIntoView?.({ behavior: "smooth", block: "start" });
    setHighlightedId(focus.id);
    const timer = setTimeout(() => setHighlightedId(null), HIGHLIGHT_MS);
    return () => clearTimeout(timer);
  }, [focus]);

  const live = isLiveScenario(currentMode);
  return (
    <div ref={scrollRef} onScroll={onScroll} className="hud-scroll flex h-full flex-col gap-3 overflow-y-auto p-3" data-testid="message-list" {...{ [ANSWER_SCROLL_ATTRIBUTE]: "" }}>
      {messages.length === 0 ? (
        <EmptyNotice currentMode={currentMode} onStartListening={onStartListening} onScreenshot={onScreenshot} />
      ) : (
        messages.map((message, i) => (
          <MessageItem
            key={message.id}
            message={message}
            onCopy={onCopyMessage}
            interview={live}
            streaming={isStreaming && i === messages.length - 1}
            highlighted={highlightedId === message.id}
          />
        ))
      )}
    </div>
  );
}
