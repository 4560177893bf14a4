import { ChevronDown } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { LIVE_SCENARIOS, scenario, type LiveScenarioId } from "../../services/prompts";
import { ScenarioIcon } from "./ScenarioIcon";

export interface ScenarioMenuProps {
  currentMode: LiveScenarioId;
  onModeChange: (mode: LiveScenarioId) => void;
  hasMessages?: boolean;
  /** Set while listening: the scenario cannot change mid-conversation. */
  disabled?: boolean;
}

const nameOf = (id: string) => {
  const s = scenario(id);
  return s ? bilingual_text(s.name.zh, s.name.en) : id;
};

/** The title bar's scenario picker. */
export function ScenarioMenu({ currentMode, onModeChange, hasMessages = false, disabled = false }: ScenarioMenuProps) {
  useUiLanguage();
  const [open, setOpen] = useState(false);
  const containerRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!containerRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", closeOutside);
    return () => document.removeEventListener("mousedown", closeOutside);
  }, [open]);

  const choose = (id: LiveScenarioId) => {
    setOpen(false);
    if (id !== currentMode) onModeChange(id);
  };

  const currentName = nameOf(currentMode);
  return (
    <div ref={containerRef} className="relative" data-testid="scenario-menu">
      <button
        type="button"
        aria-label={bilingual_text(`场景：${currentName}`, `Scenario: ${currentName}`)}
        aria-expanded={open}
        aria-haspopup="menu"
        aria-disabled={disabled}
        title={disabled ? bilingual_text("收听中不能切换场景", "Stop listening to switch scenarios") : undefined}
        data-testid="scenario-button"
        onClick={() => {
          if (!disabled) setOpen((o) => !o);
        }}
        className={`flex items-center gap-1.5 rounded-md px-2 py-1 text-sm text-neutral-200 transition ${
          disabled ? "cursor-not-allowed opacity-50" : "hover:bg-fg/10"
        }`}
      >
        <ScenarioIcon mode={currentMode} size={14} />
        <span>{currentName}</span>
        <ChevronDown size={14} aria-hidden className={`transition-transform ${open ? "rotate-180" : ""}`} />
      </button>
      {open && (
        <div role="menu" className="glass-panel glass-menu absolute top-full left-0 z-50 mt-1 w-60 p-1.5" data-testid="scenario-options">
          {LIVE_SCENARIOS.map((id) => {
            const s = scenario(id)!;
            const current = id === currentMode;
            return (
              <button
                key={id}
                type="button"
                role="menuitem"
                data-value={id}
                data-current={String(current)}
                onClick={() => choose(id)}
                className={`flex w-full items-start gap-2 rounded-lg px-2.5 py-2 text-left transition ${current ? "bg-fg/10" : "hover:bg-fg/5"}`}
              >
                <ScenarioIcon mode={id} size={16} className="mt-0.5 shrink-0 text-neutral-300" />
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="text-sm text-neutral-100">{bilingual_text(s.name.zh, s.name.en)}</span>
                  <span className="text-xs text-neutral-500">{bilingual_text(s.description.zh, s.description.en)}</span>
                </span>
                {current && <span aria-hidden className="mt-2 size-1.5 shrink-0 rounded-full bg-accent" />}
              </button>
            );
          })}
          {hasMessages && (
            <p className="border-t border-fg/10 px-2.5 pt-2 pb-1 text-xs text-neutral-500" data-testid="scenario-switch-note">
              {bilingual_text("切换后开始新对话，当前对话在历史记录里", "Switching starts a new conversation; this one stays in History")}
            </p>
          )}
        </div>
      )}
    </div>
  );
}
