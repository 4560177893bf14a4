import { ArrowUp, Square } from "lucide-react";
import { useLayoutEffect, useRef, type ClipboardEvent, type KeyboardEvent } from "react";
import { MAX_QUESTION_CHARS } from "../../answers/chat";
import { bilingual_text, useUiLanguage } from "../../base/i18n";

const MAX_HEIGHT_PX = 200;
// The warning starts above 80 % of the chat hook's limit.
const WARN_CHARS = Math.floor(MAX_QUESTION_CHARS * 0.8);

export interface QuestionInputProps {
  value: string;
  onChange: (value: string) => void;
  onSend: () => void;
  isLoading: boolean;
  onStop?: () => void;
  disabled?: boolean;
  onPasteImages?: (files: File[]) => void;
  /** Screenshot pages are collected: the text is optional extra instructions. */
  hasPages?: boolean;
}

function lengthWarning(length: number): string {
  if (length > MAX_QUESTION_CHARS)
    return bilingual_text("太长了：请分段发送，或改用多页截图", "Too long. Split it up, or use screenshots instead");
  if (length === MAX_QUESTION_CHARS) return bilingual_text("已达字符限制", "Character limit reached");
  return bilingual_text("接近字符限制", "Near the character limit");
}

/** The question box under the chat column. */
export function QuestionInput({
  value,
  onChange,
  onSend,
  isLoading,
  onStop,
  disabled = false,
  onPasteImages,
  hasPages = false,
}: QuestionInputProps) {
  useUiLanguage();
  const boxRef = useRef<HTMLTextAreaElement>(null);

  // Grow with the content up to the maximum, then scroll.
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    box.style.height = "auto";
    const border = box.offsetHeight - box.clientHeight;
    box.style.height = `${Math.min(box.scrollHeight + border, MAX_HEIGHT_PX)}px`;
  }, [value]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey) return;
    // Enter confirms an input-method word; it must not send.
    if (event.nativeEvent.isComposing || event.keyCode === 229) return;
    if (disabled) return;
    event.preventDefault();
    onSend();
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    if (!onPasteImages) return;
    const images = Array.from(event.clipboardData?.files ?? []).filter((file) => file.type.startsWith("image/"));
    if (images.length === 0) return;
    event.preventDefault();
    onPasteImages(images);
  };

  const length = value.length;
  const over = length > MAX_QUESTION_CHARS;
  const atLimit = length >= MAX_QUESTION_CHARS;
  const canSend = !isLoading && !disabled && !over && (value.trim() !== "" || hasPages);
  const stopLabel = bilingual_text("停止生成", "Stop generating");
  const sendLabel = bilingual_text("发送", "Send");

  return (
    <div className="flex flex-col gap-1" data-testid="question-input">
      <div className="flex items-end gap-2 rounded-xl border border-fg/10 bg-fg/5 p-2 focus-within:border-accent/60">
        <textarea
          ref={boxRef}
          rows={1}
          value={value}
          disabled={disabled}
          aria-label={bilingual_text("问题", "Question")}
          placeholder={
            hasPages
              ? bilingual_text("补充要求（可不填），例如：用 Java", "Extra instructions (optional), e.g. use Java")
              : bilingual_text("输入问题，或粘贴题目（文字、截图都可以）", "Ask a question, or paste a problem (text or image)")
          }
          onChange={(event) => onChange(event.target.value)}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
          className="hud-scroll max-h-[200px] min-h-0 flex-1 resize-none overflow-y-auto bg-transparent text-sm text-neutral-100 placeholder:text-neutral-500 disabled:opacity-50"
        />
        {isLoading && onStop ? (
          <button
            type="button"
            aria-label={stopLabel}
            title={stopLabel}
            data-testid="question-stop"
            onClick={onStop}
            className="rounded-lg bg-red-500 p-1.5 text-white hover:bg-red-600"
          >
            <Square size={14} aria-hidden fill="currentColor" />
          </button>
        ) : (
          <button
            type="button"
            aria-label={sendLabel}
            title={sendLabel}
            data-testid="question-send"
            disabled={!canSend}
            onClick={onSend}
            className="bg-main rounded-lg bg-main p-1.5 text-main-fg hover:bg-main-hover disabled:opacity-40"
          >
            <ArrowUp size={14} aria-hidden />
          </button>
        )}
      </div>
      {length > 0 && (
        <div className="flex justify-between px-1 text-xs">
          <span data-testid="question-warning" className={atLimit ? "text-red-400" : "text-yellow-400"}>
            {length > WARN_CHARS ? lengthWarning(length) : ""}
          </span>
          <span
            data-testid="question-counter"
            className={atLimit ? "text-red-400" : length > WARN_CHARS ? "text-yellow-400" : "text-neutral-500"}
          >
            {`${length} / ${MAX_QUESTION_CHARS}`}
          </span>
        </div>
      )}
    </div>
  );
}
