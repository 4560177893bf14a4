import { invoke } from "./core";

/**
 * Whether the desktop really shows the program's tray icon (a tray host took it). False outside
 * the shell and whenever the shell cannot say: then nothing could bring a hidden window back.
 */
export function isTrayIconShown(): Promise<boolean> {
  return invoke<boolean>("plugin:tray|is_shown", { id: "main" }).then(
    (shown) => shown === true,
    () => false,
  );
}
