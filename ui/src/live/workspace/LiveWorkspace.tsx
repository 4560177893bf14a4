// The panel the user looks at during a call. It owns no listening logic: everything it shows
// comes from its inputs, and every change it asks for goes back to the root.
import { useEffect, useRef, useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { HOTKEYS, ShortcutHelp, useFailedShortcuts } from "../../services/shortcuts";
import { ControlBar, type Popout } from "./ControlBar";
import { deriveWorkspace, initialFlags, nextFlags, type WorkspaceFlags } from "./derive";
import { DisplayPopout } from "./DisplayPopout";
import { Footer, HotkeyHint, splitHintEntries } from "./Footer";
import { HeardStrip } from "./HeardStrip";
import type { LiveWorkspaceInputs } from "./inputs";
import { MainArea } from "./MainArea";
import { Notices } from "./Notices";

export type LiveWorkspaceProps = LiveWorkspaceInputs;

/** The preflight and summary flags, brought up to date with listening and the pairs during render. */
function useWorkspaceFlags(isListening: boolean, pairCount: number) {
  const [flags, setFlags] = useState<WorkspaceFlags>(() => initialFlags(isListening));
  const current = nextFlags(flags, isListening, pairCount);
  if (current !== flags) setFlags(current);
  const update = (patch: Partial<WorkspaceFlags>) => setFlags((f) => ({ ...nextFlags(f, isListening, pairCount), ...patch }));
  return [current, update] as const;
}

/** Closes the open pop-out on a press outside `container`. */
function useCloseOnOutsidePress(open: boolean, container: React.RefObject<HTMLElement | null>, close: () => void) {
  useEffect(() => {
    if (!open) return;
    const onPress = (e: MouseEvent) => {
      if (!container.current?.contains(e.target as Node)) close();
    };
    document.addEventListener("mousedown", onPress);
    return () => document.removeEventListener("mousedown", onPress);
  }, [open, container, close]);
}

export function LiveWorkspace(inputs: LiveWorkspaceProps) {
  useUiLanguage();
  const failed = useFailedShortcuts();
  const [flags, updateFlags] = useWorkspaceFlags(inputs.isListening, inputs.pairs.length);
  const [popout, setPopout] = useState<Popout>(null);
  const [popoutRoom, setPopoutRoom] = useState(SHORTCUTS_HEIGHT);
  const view = deriveWorkspace(inputs, flags);
  const top = useRef<HTMLDivElement>(null);
  const closePopout = useRef(() => setPopout(null)).current;
  useCloseOnOutsidePress(popout !== null, top, closePopout);
  const openPopout = (which: Popout) => {
    setPopoutRoom(roomBelow(top.current, SHORTCUTS_HEIGHT));
    setPopout(which);
  };
  // The display options exist only in the overlay.
  const shownPopout = view.split && popout === "display" ? null : popout;

  const showFooter = !view.split && (inputs.pairs.length > 0 || inputs.isListening) && !view.summaryShown && !view.preflightShown;

  return (
    <div data-testid="live-workspace" data-layout={inputs.layout} className="flex h-full min-h-0 w-full flex-col text-sm text-neutral-100">
      <div ref={top} className="relative border-b border-fg/10">
        <ControlBar inputs={inputs} view={view} popout={shownPopout} onPopout={openPopout} hotkeyFailed={failed.length > 0} />
        {shownPopout === "display" && (
          <DisplayPopout
            fontScale={inputs.fontScale}
            opacity={inputs.opacity}
            clickThrough={inputs.clickThrough}
            clickThroughHotkeyFailed={failed.includes(HOTKEYS.clickThrough)}
            onFontScaleChange={inputs.onFontScaleChange}
            onOpacityChange={inputs.onOpacityChange}
            onToggleClickThrough={inputs.onToggleClickThrough}
          />
        )}
        {shownPopout === "shortcuts" && (
          <div
            data-testid="shortcuts-popout"
            // Focusable, so the keyboard can scroll the list where the window cuts it short.
            tabIndex={0}
            role="region"
            aria-label={bilingual_text("快捷键", "Shortcuts")}
            style={{ maxHeight: popoutRoom }}
            className="glass-panel glass-menu hud-scroll absolute top-full right-2 z-20 mt-1 w-72 overflow-y-auto p-3"
          >
            <ShortcutHelp />
          </div>
        )}
      </div>
      <Notices inputs={inputs} view={view} onShowPreflight={() => updateFlags({ preflightRequested: true })} />
      <MainArea
        inputs={inputs}
        view={view}
        onBackToAnswers={() => updateFlags({ preflightRequested: false })}
        onHideSummary={() => updateFlags({ summaryVisible: false })}
      />
      <HeardStrip
        turn={inputs.turn}
        turnActive={view.turnActive}
        checking={view.checking}
        onCommitNow={inputs.onCommitNow}
        onDiscard={inputs.onDiscard}
      />
      {view.split && inputs.isListening && (
        <div className="border-t border-fg/10 px-3 py-1">
          <HotkeyHint testId="split-hint" entries={splitHintEntries()} />
        </div>
      )}
      {showFooter && (
        <Footer
          pairCount={inputs.pairs.length}
          currentIndex={view.currentIndex}
          atLatest={view.atLatest}
          skipped={view.skipped}
          listening={inputs.isListening}
          onPairIndexChange={inputs.onPairIndexChange}
        />
      )}
    </div>
  );
}

const SHORTCUTS_HEIGHT = 320;

/** Up to `most` px, but no taller than the window leaves under `el` (the list scrolls instead). */
function roomBelow(el: HTMLElement | null, most: number): number {
  if (!el) return most;
  return Math.max(120, Math.min(most, window.innerHeight - el.getBoundingClientRect().bottom - 12));
}
