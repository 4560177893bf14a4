// The window chrome that replaces the system title bar.
import { History, Mic, MicOff, Minus, Settings, SquareArrowDown, X } from "lucide-react";
import { useCallback, useEffect, useState, type MouseEvent, type ReactNode } from "react";
import { bilingual_text } from "../base/i18n";
import { ScenarioMenu } from "../live/listeningControls";
import { isTrayIconShown } from "../base/native";
import type { LiveScenarioId } from "../services/prompts";
import { startsDrag } from "./windowOps";

export interface TitleBarProps {
  title: string;
  currentMode: LiveScenarioId;
  onModeChange(mode: LiveScenarioId): void;
  hasMessages: boolean;
  listening: boolean;
  liveOpen: boolean;
  onHistory(): void;
  onToggleLive(): void;
  onSettings(): void;
  onMinimize(): void;
  onHide(): void;
  onQuit(): void;
  onStartDrag(): void;
}

function BarButton({
  label,
  title,
  onClick,
  onHover,
  active,
  testId,
  children,
}: {
  label: string;
  title?: string;
  onClick(): void;
  onHover?(): void;
  active?: boolean;
  testId?: string;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      data-testid={testId}
      aria-label={label}
      title={title ?? label}
      aria-pressed={active}
      onClick={onClick}
      onMouseEnter={onHover}
      onFocus={onHover}
      className={`rounded p-1.5 hover:bg-fg/10 ${active ? "bg-fg/15 text-accent-soft" : "text-neutral-300"}`}
    >
      {children}
    </button>
  );
}

/**
 * Whether a tray icon can bring a hidden window back, asked again before each use: a tray host
 * may come or go while the program runs.
 */
function useTrayIconShown(): [boolean, () => Promise<boolean>] {
  const [shown, setShown] = useState(true);
  const check = useCallback(async () => {
    const now = await isTrayIconShown();
    setShown(now);
    return now;
  }, []);
  useEffect(() => void check(), [check]);
  return [shown, check];
}

export function TitleBar(props: TitleBarProps) {
  const [trayShown, checkTray] = useTrayIconShown();
  // Without a tray icon a hidden window could never come back: minimise it instead.
  const hideToTray = async () => ((await checkTray()) ? props.onHide() : props.onMinimize());
  const onMouseDown = (e: MouseEvent) => {
    if (startsDrag(e.target, e.button)) props.onStartDrag();
  };
  const liveLabel = props.liveOpen ? bilingual_text("关闭实时收听", "Close live listening") : bilingual_text("实时收听", "Live listening");
  return (
    <header data-testid="title-bar" onMouseDown={onMouseDown} className="glass-bar flex h-9 shrink-0 select-none items-center gap-2 px-2">
      <span data-testid="title-bar-title" className="hidden text-sm font-semibold text-neutral-100 min-[480px]:inline">
        {props.title}
      </span>
      <span data-scenario-menu="">
        <ScenarioMenu
          currentMode={props.currentMode}
          onModeChange={props.onModeChange}
          hasMessages={props.hasMessages}
          disabled={props.listening}
        />
      </span>
      <div className="flex-1" />
      <BarButton label={bilingual_text("历史记录", "History")} onClick={props.onHistory} testId="title-history">
        <History size={15} />
      </BarButton>
      <BarButton label={liveLabel} onClick={props.onToggleLive} active={props.liveOpen} testId="title-live">
        {props.listening ? <MicOff size={15} /> : <Mic size={15} />}
      </BarButton>
      <BarButton label={bilingual_text("设置", "Settings")} onClick={props.onSettings} testId="title-settings">
        <Settings size={15} />
      </BarButton>
      <span className="mx-1 h-4 w-px bg-fg/15" />
      <BarButton label={bilingual_text("最小化", "Minimize")} onClick={props.onMinimize}>
        <Minus size={15} />
      </BarButton>
      <BarButton
        label={bilingual_text("收到托盘", "Hide to tray")}
        title={
          trayShown
            ? bilingual_text(
                "收到托盘（点击桌面面板里的 Zorv AI 图标恢复）",
                "Hide to tray (click the Zorv AI icon in your desktop panel to restore)",
              )
            : bilingual_text(
                "收到托盘（此桌面没有显示托盘图标，将改为最小化）",
                "Hide to tray (this desktop shows no tray icon, so the window is minimized instead)",
              )
        }
        onClick={() => void hideToTray()}
        onHover={() => void checkTray()}
        testId="title-hide"
      >
        <SquareArrowDown size={15} />
      </BarButton>
      <BarButton label={bilingual_text("退出", "Quit")} onClick={props.onQuit}>
        <X size={15} />
      </BarButton>
    </header>
  );
}
