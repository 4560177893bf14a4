import { X } from "lucide-react";
import type { Conversation } from "../history";
import { bilingual_text } from "../base/i18n";

/** Offers to continue the live session that ended shortly before this page load. */
export function RecentSessionBanner({
  conversation,
  onContinue,
  onDismiss,
}: {
  conversation: Conversation;
  onContinue(): void;
  onDismiss(): void;
}) {
  return (
    <div
      data-testid="recent-session"
      className="flex items-center gap-2 border-b border-fg/10 bg-accent/10 text-neutral-200 px-3 py-1.5 text-xs"
    >
      <span className="min-w-0 flex-1 truncate">
        {bilingual_text("上一场刚结束不久：", "Recent session: ")}
        {conversation.title}
      </span>
      <button type="button" className="underline" onClick={onContinue}>
        {bilingual_text("继续这一场", "Continue")}
      </button>
      <button
        type="button"
        aria-label={bilingual_text("不用了", "Dismiss")}
        title={bilingual_text("不用了", "Dismiss")}
        onClick={onDismiss}
      >
        <X size={12} />
      </button>
    </div>
  );
}
