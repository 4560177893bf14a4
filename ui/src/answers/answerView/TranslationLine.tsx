import { useEffect, useState, type CSSProperties } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { translateQuestion, translationTarget } from "./translate";
import { useTranslationConfigValue } from "./translationConfig";

type LineState = { text: string; result: string | null | undefined };

/** The question in the other language, in one small line, while translation is switched on. */
export function TranslationLine({ text, style }: { text: string; style?: CSSProperties }) {
  useUiLanguage();
  const { enabled, fallback } = useTranslationConfigValue();
  const question = text.trim();
  const target = translationTarget(question);
  const active = enabled && fallback !== null && target !== undefined;
  const [state, setState] = useState<LineState>({ text: "", result: undefined });

  useEffect(() => {
    if (!active) return;
    let current = true;
    setState({ text: question, result: undefined });
    void translateQuestion(question, fallback).then((result) => {
      // A result for a question no longer shown is dropped.
      if (current) setState({ text: question, result });
    });
    return () => {
      current = false;
    };
  }, [active, question, fallback]);

  if (!active) return null;
  const result = state.text === question ? state.result : undefined;
  if (result === undefined) {
    return (
      <p className="text-neutral-500 opacity-60" style={style} data-testid="translation-pending">
        {bilingual_text("翻译中…", "Translating…")}
      </p>
    );
  }
  if (result === null) return null;
  return (
    <p
      className="text-neutral-400"
      style={style}
      lang={target === "zh" ? "zh-CN" : "en"}
      aria-label={bilingual_text("译文", "Translation")}
      data-testid="translation"
    >
      {result}
    </p>
  );
}
