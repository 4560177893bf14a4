import { CircleCheck, CircleDashed, CircleX, LoaderCircle, TriangleAlert } from "lucide-react";
import { bilingual_text } from "../../base/i18n";
import type { RowStatus } from "./types";

const ICONS = {
  ok: { Icon: CircleCheck, colour: "text-emerald-400", zh: "就绪", en: "Ready" },
  warn: { Icon: TriangleAlert, colour: "text-amber-400", zh: "注意", en: "Check" },
  bad: { Icon: CircleX, colour: "text-red-400", zh: "有问题", en: "Problem" },
  busy: { Icon: LoaderCircle, colour: "text-sky-400 animate-spin", zh: "检测中", en: "Checking" },
  todo: { Icon: CircleDashed, colour: "text-neutral-500", zh: "未完成", en: "To do" },
} as const;

export function StatusIcon({ status }: { status: RowStatus }) {
  const { Icon, colour, zh, en } = ICONS[status];
  return (
    <span role="img" aria-label={bilingual_text(zh, en)} data-status={status} className="shrink-0">
      <Icon size={18} className={colour} aria-hidden="true" />
    </span>
  );
}
