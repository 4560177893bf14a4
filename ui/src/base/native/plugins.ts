import { invoke } from "./core";

/** The application's version, e.g. "0.1.35". */
export function getVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}

/** Opens an address (http, https, mailto, tel) with the desktop's default handler. */
export function openUrl(url: string): Promise<void> {
  return invoke<void>("plugin:opener|open_url", { url });
}

/** Restarts the program (after an update installed). */
export function relaunch(): Promise<void> {
  return invoke<void>("plugin:process|restart");
}

export interface PhysicalSize {
  width: number;
  height: number;
}

/** The page's own window. */
export interface AppWindow {
  readonly label: string;
  close(): Promise<void>;
  hide(): Promise<void>;
  minimize(): Promise<void>;
  startDragging(): Promise<void>;
  setIgnoreCursorEvents(ignore: boolean): Promise<void>;
  setContentProtected(protect: boolean): Promise<void>;
  setTitle(title: string): Promise<void>;
  scaleFactor(): Promise<number>;
  /** Size of the page area in physical pixels. */
  innerSize(): Promise<PhysicalSize>;
  /** Sets the size in logical pixels. */
  setSize(size: { width: number; height: number }): Promise<void>;
}

function windowCommand<T = void>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return invoke<T>(`plugin:window|${command}`, { label: "main", ...args });
}

export function getCurrentWindow(): AppWindow {
  return {
    label: "main",
    close: () => windowCommand("close"),
    hide: () => windowCommand("hide"),
    minimize: () => windowCommand("minimize"),
    startDragging: () => windowCommand("start_dragging"),
    setIgnoreCursorEvents: (ignore) => windowCommand("set_ignore_cursor_events", { value: ignore }),
    setContentProtected: (protect) => windowCommand("set_content_protected", { value: protect }),
    setTitle: (title) => windowCommand("set_title", { value: title }),
    scaleFactor: () => windowCommand<number>("scale_factor"),
    innerSize: () => windowCommand<PhysicalSize>("inner_size"),
    setSize: (size) => windowCommand("set_size", { value: { Logical: size } }),
  };
}
