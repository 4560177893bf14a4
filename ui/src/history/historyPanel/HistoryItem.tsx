import { Check, Copy, Download, Trash2 } from "lucide-react";
import { isInterviewRecord, questionCount, sessionSpanLabel, type Conversation } from "..";
import { bilingual_text, countLabel } from "../../base/i18n";
import { ScenarioIcon } from "../../live/listeningControls";
import { scenario } from "../../services/prompts";
import { relativeDayLabel } from "./format";

export interface HistoryItemProps {
  record: Conversation;
  current: boolean;
  copied: boolean;
  now: number;
  onLoad(): void;
  onOpenReview(): void;
  onCopy(): void;
  onDownload(): void;
  onDelete(): void;
}

function kindLine(record: Conversation): string {
  let name: string;
  if (record.kind === "mock") name = bilingual_text("模拟面试", "Mock interview");
  else if (record.mode === "interview") name = bilingual_text("面试", "Interview");
  else {
    const known = scenario(record.mode)?.name;
    name = known ? bilingual_text(known.zh, known.en) : record.mode;
  }
  return `${name} · ${sessionSpanLabel(record)}`;
}

function detailLine(record: Conversation, interview: boolean, now: number): string {
  if (interview) {
    const count = questionCount(record);
    return bilingual_text(`${count} 个问题`, countLabel(count, "question"));
  }
  const count = record.messages.length;
  return `${relativeDayLabel(record.updatedAt, now)} · ${bilingual_text(`${count} 条消息`, countLabel(count, "message"))}`;
}

function reviewLabel(review: Conversation["review"]): string {
  if (!review) return bilingual_text("生成复盘", "Create review");
  if (review.kind === "scored") return bilingual_text(`复盘 ${review.overall} 分`, `Review ${review.overall}/100`);
  return bilingual_text("查看报告", "Open report");
}

const ACTION = "rounded-md p-1 text-neutral-500 hover:bg-fg/10 hover:text-neutral-100 focus-visible:text-neutral-100";

export function HistoryItem(props: HistoryItemProps) {
  const { record, current } = props;
  const interview = isInterviewRecord(record);
  return (
    <li
      className={`group relative rounded-lg ${current ? "bg-fg/10" : "hover:bg-fg/5"}`}
      data-testid="history-item"
      data-current={current || undefined}
    >
      {current && <span aria-hidden className="absolute top-2 bottom-2 left-0 w-1 rounded-full bg-accent" />}
      <button type="button" className="flex w-full gap-2 px-3 py-2 pr-20 text-left" onClick={props.onLoad}>
        <ScenarioIcon mode={record.mode} size={16} className="mt-0.5 shrink-0 text-neutral-400" />
        <span className="min-w-0 flex-1">
          {interview && <span className="block truncate text-xs text-neutral-500">{kindLine(record)}</span>}
          <span className="block truncate text-sm text-neutral-100">{record.title}</span>
          <span className="block truncate text-xs text-neutral-500">{detailLine(record, interview, props.now)}</span>
        </span>
      </button>
      {interview && (
        <button
          type="button"
          className="mb-2 ml-9 rounded-md bg-fg/5 px-2 py-0.5 text-xs text-accent-soft hover:text-accent-softer"
          data-testid="history-review"
          onClick={props.onOpenReview}
        >
          {reviewLabel(record.review)}
        </button>
      )}
      <div className="absolute top-2 right-2 flex gap-0.5 opacity-0 group-focus-within:opacity-100 group-hover:opacity-100">
        <button
          type="button"
          className={ACTION}
          aria-label={bilingual_text("复制为 Markdown", "Copy as Markdown")}
          title={bilingual_text("复制为 Markdown", "Copy as Markdown")}
          data-testid="history-copy"
          onClick={props.onCopy}
        >
          {props.copied ? <Check size={14} className="text-emerald-400" /> : <Copy size={14} />}
        </button>
        <button
          type="button"
          className={ACTION}
          aria-label={bilingual_text("下载 Markdown 文件", "Download Markdown file")}
          title={bilingual_text("下载 Markdown 文件", "Download Markdown file")}
          data-testid="history-download"
          onClick={props.onDownload}
        >
          <Download size={14} />
        </button>
        <button
          type="button"
          className={`${ACTION} hover:text-red-400`}
          aria-label={interview ? bilingual_text("删除面试记录", "Delete interview record") : bilingual_text("删除对话", "Delete chat")}
          title={bilingual_text("删除", "Delete")}
          data-testid="history-delete"
          onClick={props.onDelete}
        >
          <Trash2 size={14} />
        </button>
      </div>
    </li>
  );
}
