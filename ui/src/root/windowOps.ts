// Window-level requests of the page: title, quitting, dragging, click-through and widening.
import type { CSSProperties } from "react";
import { bilingual_text } from "../base/i18n";
import { Logger } from "../base/log";
import type { AppWindow } from "../base/native";

export const log = new Logger("App");

export function windowTitle(discreet: boolean): string {
  return discreet ? "Zorv" : "Zorv AI";
}

export interface QuitDeps {
  listening: boolean;
  confirm(message: string): boolean;
  stopListening(): Promise<void>;
  window: Pick<AppWindow, "close">;
}

/** Asks before quitting mid-listen; the capture is stopped before the window goes. */
export async function quitApp(deps: QuitDeps): Promise<void> {
  if (deps.listening) {
    if (!deps.confirm(bilingual_text("正在收听，确定要退出吗？", "Still listening. Quit anyway?"))) return;
    await deps.stopListening();
  }
  await deps.window.close();
}

/** Presses on controls keep their own meaning; anywhere else on the bar drags the window. */
export function startsDrag(target: EventTarget | null, button: number): boolean {
  if (button !== 0 || !(target instanceof Element)) return false;
  return target.closest("button, select, input, [data-scenario-menu]") === null;
}

const SPLIT_MIN_WIDTH = 720;
const SPLIT_WIDTH = 820;
const SPLIT_MIN_HEIGHT = 520;

/** Split view needs room for both columns; a narrow window is widened once it opens. */
export async function widenForSplitView(win: Pick<AppWindow, "scaleFactor" | "innerSize" | "setSize">): Promise<void> {
  try {
    const scale = await win.scaleFactor();
    const size = await win.innerSize();
    const width = size.width / scale;
    const height = size.height / scale;
    if (width < SPLIT_MIN_WIDTH) await win.setSize({ width: SPLIT_WIDTH, height: Math.max(height, SPLIT_MIN_HEIGHT) });
  } catch (error) {
    log.warn("Failed to widen window for split view", { error: String(error) });
  }
}

/**
 * The overlay below full opacity lets the meeting show through: a top-to-bottom gradient of the
 * two surface colours at the chosen opacity replaces the opaque window background.
 */
export function rootBackground({
  liveOpen,
  split,
  opacity,
}: {
  liveOpen: boolean;
  split: boolean;
  opacity: number;
}): CSSProperties | undefined {
  if (!liveOpen || split || !(opacity < 1)) return undefined;
  const percent = Math.round(opacity * 100);
  const mixed = (token: string) => `color-mix(in srgb, var(${token}) ${percent}%, transparent)`;
  return { background: `linear-gradient(to bottom, ${mixed("--color-surface")}, ${mixed("--color-surface-2")})` };
}
