import { useId, useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { KNOWLEDGE_LIMITS, type KnowledgeItem } from "..";

export interface EntryEditorProps {
  /** The entry being edited, or undefined for a new one. */
  entry?: KnowledgeItem;
  onSave: (question: string, answer: string, tags: string) => void;
  onCancel: () => void;
}

const fieldClass =
  "w-full rounded-lg border border-fg/10 bg-inset px-3 py-2 text-sm text-neutral-100 placeholder:text-neutral-500 focus:border-accent/60";

/** The form for one question with its prepared answer and keywords. */
export function EntryEditor({ entry, onSave, onCancel }: EntryEditorProps) {
  useUiLanguage();
  const [question, setQuestion] = useState(entry?.question ?? "");
  const [answer, setAnswer] = useState(entry?.answer ?? "");
  const [tags, setTags] = useState(entry?.tags ?? "");
  const ids = { question: useId(), answer: useId(), tags: useId() };
  const blank = question.trim() === "" && answer.trim() === "";

  return (
    <div data-testid="entry-editor" className="space-y-2 rounded-xl border border-accent/30 bg-fg/[0.03] p-3">
      <label htmlFor={ids.question} className="sr-only">
        {bilingual_text("问题或话题", "Question or topic")}
      </label>
      <input
        id={ids.question}
        value={question}
        maxLength={KNOWLEDGE_LIMITS.question}
        onChange={(event) => setQuestion(event.target.value)}
        placeholder={bilingual_text(
          "问题或话题，如「讲一个你调过最难的 bug」",
          'Question or topic, e.g. "Tell me about the hardest bug you fixed"',
        )}
        className={fieldClass}
      />
      <label htmlFor={ids.answer} className="sr-only">
        {bilingual_text("我的回答", "My answer")}
      </label>
      <textarea
        id={ids.answer}
        rows={6}
        value={answer}
        maxLength={KNOWLEDGE_LIMITS.answer}
        onChange={(event) => setAnswer(event.target.value)}
        placeholder={bilingual_text(
          "准备好的回答：结论、要点、STAR 经历、具体数字。面试时 AI 会以这里的内容为主组织回答。",
          "Your prepared answer: key point, details, a STAR story, numbers. Live answers will build on this.",
        )}
        className={`hud-scroll resize-y ${fieldClass}`}
      />
      <label htmlFor={ids.tags} className="sr-only">
        {bilingual_text("关键词", "Keywords")}
      </label>
      <input
        id={ids.tags}
        value={tags}
        maxLength={KNOWLEDGE_LIMITS.tags}
        onChange={(event) => setTags(event.target.value)}
        placeholder={bilingual_text(
          "关键词（可选，逗号分隔），帮助匹配不同问法：JTAG, 死锁, RTOS",
          "Keywords (optional, comma-separated) to match other phrasings: JTAG, deadlock, RTOS",
        )}
        className={fieldClass}
      />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-lg px-3 py-1.5 text-sm text-neutral-400 hover:bg-fg/5 hover:text-neutral-100"
        >
          {bilingual_text("取消", "Cancel")}
        </button>
        <button
          type="button"
          disabled={blank}
          onClick={() => onSave(question, answer, tags)}
          className="bg-main rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg disabled:opacity-40"
        >
          {bilingual_text("保存", "Save")}
        </button>
      </div>
    </div>
  );
}
