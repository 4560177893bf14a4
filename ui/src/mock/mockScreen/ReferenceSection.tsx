import { AnswerCard } from "../../answers/answerView";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { referenceFailedText, type ReferenceAnswer } from "..";
import { hitLabel } from "./format";

export interface ReferenceSectionProps {
  reference: ReferenceAnswer;
  question: string;
  questionIndex: number;
  librariesEnabled: boolean;
  open: boolean;
  onToggle: () => void;
}

function sourceLine(reference: ReferenceAnswer, librariesEnabled: boolean): string {
  const { hits } = reference;
  if (hits.length === 0) {
    return librariesEnabled
      ? bilingual_text(
          "问答库没覆盖这题，参考答案由 AI 按简历和 JD 发挥。",
          "Not covered by your answer libraries; the answer is improvised from your resume and JD.",
        )
      : bilingual_text("参考答案按简历和 JD 生成。", "Answer based on your resume and JD.");
  }
  const prefix = hits[0].prepared
    ? bilingual_text("照准备好的回答：", "Uses your prepared answer: ")
    : bilingual_text("没有准备好的回答，参考相关问答：", "No prepared answer; drawing on related Q&As: ");
  return prefix + hits.map(hitLabel).join(bilingual_text("；", "; "));
}

/** Where the reference answer comes from, and the answer itself behind a disclosure. */
export function ReferenceSection({ reference, question, questionIndex, librariesEnabled, open, onToggle }: ReferenceSectionProps) {
  useUiLanguage();
  return (
    <section data-testid="mock-reference" className="space-y-2 rounded-xl bg-fg/5 p-3">
      <p data-testid="mock-reference-source" className="text-xs text-neutral-500">
        {sourceLine(reference, librariesEnabled)}
      </p>
      <button type="button" aria-expanded={open} onClick={onToggle} className="text-xs text-accent-soft hover:text-accent-softer">
        {open ? bilingual_text("收起参考答案", "Hide reference answer") : bilingual_text("显示参考答案", "Show reference answer")}
      </button>
      {open &&
        (reference.status === "error" && reference.text === "" ? (
          <p data-testid="mock-reference-failed" className="text-xs text-red-400">
            {referenceFailedText()}
          </p>
        ) : (
          <div data-testid="mock-reference-answer" className="hud-scroll max-h-64 overflow-y-auto">
            <AnswerCard
              pair={{ id: `mock-reference-${questionIndex}`, question, answer: reference.text }}
              streaming={reference.status === "streaming"}
              fontScale={0}
              showQuestion={false}
            />
          </div>
        ))}
    </section>
  );
}
