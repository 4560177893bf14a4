import { Loader2 } from "lucide-react";
import { useMemo, type CSSProperties, type ReactNode } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { AnswerMarkdown } from "./AnswerMarkdown";
import { parseAnswer, withoutInterruptedMarker } from "./parseAnswer";
import { renderInline } from "./renderInline";
import { StreamingCaret } from "./StreamingCaret";
import { TranslationLine } from "./TranslationLine";

/** One question of the live workspace with its answer. */
export interface AnswerPair {
  id: string;
  question: string;
  answer: string;
}

export type FontScale = 0 | 1 | 2;

/** Pixel sizes of the opener, the points and body, and the small lines, by font scale. */
export const AnswerSizeSteps: Record<FontScale, { opener: number; body: number; small: number }> = {
  0: { opener: 16, body: 13, small: 11 },
  1: { opener: 18, body: 15, small: 12 },
  2: { opener: 24, body: 18, small: 14 },
};

export interface AnswerCardProps {
  pair: AnswerPair;
  streaming: boolean;
  fontScale: FontScale;
  showQuestion?: boolean;
}

export function AnswerCard({ pair, streaming, fontScale, showQuestion = true }: AnswerCardProps) {
  const language = useUiLanguage();
  const parsed = useMemo(() => parseAnswer(pair.answer), [pair.answer]);
  const size = AnswerSizeSteps[fontScale] ?? AnswerSizeSteps[1];
  const small: CSSProperties = { fontSize: size.small };
  const body: CSSProperties = { fontSize: size.body };
  const caret = (show: boolean) => (streaming && show ? <StreamingCaret /> : null);

  const hasCode = parsed.code !== undefined;
  const hasClosing = parsed.closing !== undefined;
  const hasExample = parsed.example !== undefined;
  const hasPoints = parsed.points.length > 0;

  let content: ReactNode = null;
  if (pair.answer === "") {
    if (streaming) {
      content = (
        <p className="flex items-center gap-2 text-neutral-400" style={body} data-testid="answer-writing">
          <Loader2 size={14} className="animate-spin" aria-hidden />
          {bilingual_text("正在生成回答…", "Writing the answer…")}
        </p>
      );
    }
  } else if (!parsed.structured) {
    content = (
      <div style={body} className="text-neutral-200" data-testid="answer-markdown">
        <AnswerMarkdown text={withoutInterruptedMarker(pair.answer)} />
        {caret(true)}
      </div>
    );
  } else {
    content = (
      <div className="flex flex-col gap-1.5 text-neutral-200" style={body}>
        {parsed.note !== undefined && (
          <p className="text-amber-300" style={small} data-testid="answer-note">
            {language === "en" ? `(${parsed.note})` : `（${parsed.note}）`}
          </p>
        )}
        {parsed.opener !== undefined && (
          <p className="font-semibold text-neutral-50" style={{ fontSize: size.opener }} data-testid="answer-opener">
            {renderInline(parsed.opener)}
            {caret(!hasPoints && !hasExample && !hasClosing && !hasCode)}
          </p>
        )}
        {hasPoints && (
          <ul className="flex flex-col gap-1" data-testid="answer-points">
            {parsed.points.map((point, i) => (
              <li key={i} className="flex gap-2">
                <span aria-hidden className="mt-[0.55em] size-1.5 shrink-0 rounded-full bg-emerald-400" />
                <span>
                  {renderInline(point, true)}
                  {caret(i === parsed.points.length - 1 && !hasExample && !hasClosing && !hasCode)}
                </span>
              </li>
            ))}
          </ul>
        )}
        {parsed.extra.map((line, i) => (
          <p key={i} data-testid="answer-extra">
            {renderInline(line, true)}
          </p>
        ))}
        {hasExample && (
          <p className="border-l-2 border-emerald-400/60 pl-2" data-testid="answer-example">
            <span className="mr-1.5 text-emerald-300" style={small}>
              {bilingual_text("例", "e.g.")}
            </span>
            {renderInline(parsed.example!, true)}
            {caret(!hasClosing && !hasCode)}
          </p>
        )}
        {hasClosing && (
          <p className="italic" data-testid="answer-closing">
            {renderInline(parsed.closing!, true)}
            {caret(!hasCode)}
          </p>
        )}
        {parsed.footnotes.map((line, i) => (
          <p key={i} className="text-neutral-500" style={small} data-testid="answer-footnote">
            {line}
          </p>
        ))}
        {hasCode && (
          <div data-testid="answer-code">
            <AnswerMarkdown text={parsed.code!} />
            {caret(true)}
          </div>
        )}
      </div>
    );
  }

  return (
    <section
      aria-label={bilingual_text("回答", "Answer")}
      data-testid="answer-card"
      data-streaming={String(streaming)}
      data-structured={String(parsed.structured)}
      className="flex flex-col gap-1.5"
    >
      {showQuestion && (
        <div style={small} className="text-neutral-400">
          <p data-testid="answer-question">
            <span className="mr-1 font-bold text-neutral-300">Q</span>
            {pair.question}
          </p>
          <TranslationLine text={pair.question} style={small} />
        </div>
      )}
      {content}
      {parsed.interrupted && (
        <p className="text-neutral-500" style={small} data-testid="answer-interrupted">
          {bilingual_text("（已中断）", "(interrupted)")}
        </p>
      )}
    </section>
  );
}
