import type { ReactNode } from "react";
import { StatusIcon } from "./StatusIcon";
import type { RowStatus } from "./types";

export interface CheckRowProps {
  testId: string;
  status: RowStatus;
  title: string;
  tooltip?: string;
  detail: string;
  action?: ReactNode;
  children?: ReactNode;
}

export function CheckRow({ testId, status, title, tooltip, detail, action, children }: CheckRowProps) {
  return (
    <div data-testid={testId} className="border-b border-fg/5 py-2.5 last:border-b-0">
      <div className="flex items-center gap-3">
        <StatusIcon status={status} />
        <div className="min-w-0 flex-1" title={tooltip}>
          <div className="text-sm font-medium text-neutral-100">{title}</div>
          <div data-testid={testId + "-detail"} className="truncate text-xs text-neutral-400">
            {detail}
          </div>
        </div>
        {action}
      </div>
      {children && <div className="mt-2 space-y-2 pl-8">{children}</div>}
    </div>
  );
}

export function RowButton({ onClick, children, testId }: { onClick: () => void; children: ReactNode; testId: string }) {
  return (
    <button
      type="button"
      data-testid={testId}
      onClick={onClick}
      className="shrink-0 rounded-md border border-fg/15 px-2.5 py-1 text-xs text-neutral-200 hover:bg-fg/10"
    >
      {children}
    </button>
  );
}
