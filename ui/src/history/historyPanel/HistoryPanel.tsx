import { ChevronRight, Plus, TrendingUp } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { filterConversations, isInterviewRecord, type Conversation, type ConversationFilter } from "..";
import { bilingual_text, countLabel, useUiLanguage } from "../../base/i18n";
import { DialogHeader, SideSheet } from "../../base/lib";
import { HistoryItem } from "./HistoryItem";
import { conversationMarkdown, downloadConversationMarkdown } from "./markdown";
import { ProgressDialog } from "./ProgressDialog";
import { scoredSessions } from "./progress";

const COPIED_MS = 1500;

export interface HistoryPanelProps {
  show: boolean;
  onClose(): void;
  conversations: readonly Conversation[];
  currentConversationId?: string | null;
  onLoadConversation(record: Conversation): void;
  onDeleteConversation(id: string): void;
  onNewConversation(): void;
  onOpenReview(record: Conversation): void;
  /** Selected each time the panel opens. */
  filterOnOpen?: ConversationFilter;
  /** Asks before deleting; the browser's confirmation box unless replaced. */
  confirmDelete?: (message: string) => boolean;
  /** The clock behind the relative days. */
  now?: () => number;
}

const FILTERS: { id: ConversationFilter; zh: string; en: string }[] = [
  { id: "all", zh: "全部", en: "All" },
  { id: "interview", zh: "实时", en: "Live" },
  { id: "chat", zh: "对话", en: "Chats" },
];

function EmptyList({ filter }: { filter: ConversationFilter }) {
  const [title, hint] =
    filter === "interview"
      ? [
          bilingual_text("暂无面试记录", "No interviews yet"),
          bilingual_text(
            "开始实时面试后，问题和回答会自动保存在本机",
            "Once you start listening, questions and answers are saved on this device",
          ),
        ]
      : [bilingual_text("暂无历史记录", "No history yet"), bilingual_text("开始新对话后会自动保存", "New chats are saved automatically")];
  return (
    <div className="px-4 py-10 text-center" data-testid="history-empty">
      <p className="text-sm text-neutral-300">{title}</p>
      <p className="mt-1 text-xs text-neutral-500">{hint}</p>
    </div>
  );
}

function footerText(interviews: number, chats: number): string {
  return bilingual_text(
    `共 ${interviews} 场面试 · ${chats} 段对话 · 仅保存在本机`,
    `${countLabel(interviews, "interview")} · ${countLabel(chats, "chat")} · stored on this device only`,
  );
}

export function HistoryPanel(props: HistoryPanelProps) {
  useUiLanguage();
  const { show, conversations, filterOnOpen } = props;
  const [filter, setFilter] = useState<ConversationFilter>("all");
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const [progressOpen, setProgressOpen] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    if (show && filterOnOpen) setFilter(filterOnOpen);
  }, [show, filterOnOpen]);
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const interviews = useMemo(() => filterConversations(conversations, "interview").length, [conversations]);
  const scoredCount = useMemo(() => scoredSessions(conversations).length, [conversations]);
  const counts: Record<ConversationFilter, number> = {
    all: conversations.length,
    interview: interviews,
    chat: conversations.length - interviews,
  };
  const visible = filterConversations(conversations, filter);
  const now = (props.now ?? Date.now)();

  const copy = async (record: Conversation) => {
    try {
      await navigator.clipboard.writeText(conversationMarkdown(record));
    } catch {
      downloadConversationMarkdown(record);
      return;
    }
    setCopiedId(record.id);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopiedId(null), COPIED_MS);
  };

  const remove = (record: Conversation) => {
    const message = isInterviewRecord(record)
      ? bilingual_text("确定要删除这条面试记录吗？", "Delete this interview record?")
      : bilingual_text("确定要删除这段对话吗？", "Delete this chat?");
    const confirmDelete = props.confirmDelete ?? ((text: string) => window.confirm(text));
    if (confirmDelete(message)) props.onDeleteConversation(record.id);
  };

  return (
    <>
      <SideSheet
        open={show}
        onClose={props.onClose}
        layer={40}
        backdropTestId="history-backdrop"
        panelAttributes={{ "data-testid": "history-panel" }}
      >
        <DialogHeader
          title={bilingual_text("历史记录", "History")}
          className="flex items-center justify-between px-4 pt-4 pb-2"
          titleClassName="text-sm font-semibold text-neutral-100"
          close={{
            label: bilingual_text("关闭历史", "Close history"),
            className: "rounded-md p-1 text-neutral-400 hover:bg-fg/10 hover:text-neutral-100",
          }}
        />
        <div className="px-3">
          <button
            type="button"
            className="bg-main flex w-full items-center justify-center gap-1.5 rounded-lg bg-main py-2 text-sm text-main-fg hover:bg-main-hover"
            data-testid="history-new"
            onClick={props.onNewConversation}
          >
            <Plus size={15} />
            {bilingual_text("新对话", "New chat")}
          </button>
          <div className="mt-3 flex gap-1" role="tablist">
            {FILTERS.map((f) => (
              <button
                key={f.id}
                type="button"
                role="tab"
                aria-selected={filter === f.id}
                data-testid={`history-filter-${f.id}`}
                className={`flex-1 rounded-md px-2 py-1 text-xs ${
                  filter === f.id ? "bg-fg/10 text-neutral-100" : "text-neutral-500 hover:text-neutral-300"
                }`}
                onClick={() => setFilter(f.id)}
              >
                {bilingual_text(f.zh, f.en)} {counts[f.id]}
              </button>
            ))}
          </div>
          {scoredCount > 0 && (
            <button
              type="button"
              className="mt-2 flex w-full items-center gap-2 rounded-lg bg-fg/5 px-3 py-2 text-xs text-neutral-300 hover:bg-fg/10"
              data-testid="history-progress"
              onClick={() => setProgressOpen(true)}
            >
              <TrendingUp size={14} className="text-accent-soft" />
              <span className="flex-1 text-left">{bilingual_text("成长趋势", "Progress")}</span>
              <span className="text-neutral-500">
                {scoredCount}
                {bilingual_text(" 场评分", " scored")}
              </span>
              <ChevronRight size={14} className="text-neutral-500" />
            </button>
          )}
        </div>
        <div className="hud-scroll mt-2 min-h-0 flex-1 overflow-y-auto px-2">
          {visible.length === 0 ? (
            <EmptyList filter={filter} />
          ) : (
            <ul className="space-y-0.5 pb-2">
              {visible.map((record) => (
                <HistoryItem
                  key={record.id}
                  record={record}
                  current={record.id === props.currentConversationId}
                  copied={copiedId === record.id}
                  now={now}
                  onLoad={() => props.onLoadConversation(record)}
                  onOpenReview={() => props.onOpenReview(record)}
                  onCopy={() => void copy(record)}
                  onDownload={() => downloadConversationMarkdown(record)}
                  onDelete={() => remove(record)}
                />
              ))}
            </ul>
          )}
        </div>
        {conversations.length > 0 && (
          <footer className="border-t border-fg/10 px-4 py-2 text-[11px] text-neutral-500" data-testid="history-footer">
            {footerText(interviews, conversations.length - interviews)}
          </footer>
        )}
      </SideSheet>
      <ProgressDialog
        show={progressOpen}
        onClose={() => setProgressOpen(false)}
        conversations={conversations}
        onOpenReview={props.onOpenReview}
      />
    </>
  );
}
