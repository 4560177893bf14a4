import { readLocal, writeLocal } from "../lib";

export type ThemePreference = "system" | "dark" | "light";
export type ResolvedTheme = "dark" | "light";

export const THEME_KEY = "zorv_theme";
const LIGHT_QUERY = "(prefers-color-scheme: light)";

function lightQuery(): MediaQueryList | undefined {
  if (typeof window === "undefined" || typeof window.matchMedia !== "function") return undefined;
  return window.matchMedia(LIGHT_QUERY);
}

export function isThemePreference(value: unknown): value is ThemePreference {
  return value === "system" || value === "dark" || value === "light";
}

/** "system" follows the operating system; without media-query support it is dark. */
export function resolveTheme(preference: ThemePreference): ResolvedTheme {
  if (preference !== "system") return preference;
  return lightQuery()?.matches ? "light" : "dark";
}

// The style sheet keys the light palette on this class of the root element.
function showTheme(preference: ThemePreference): void {
  document.documentElement.classList.toggle("light", resolveTheme(preference) === "light");
}

// The operating-system listener exists only while the applied preference is "system".
let removeSystemListener: (() => void) | null = null;

export function applyTheme(preference: ThemePreference): void {
  removeSystemListener?.();
  removeSystemListener = null;
  showTheme(preference);
  const query = preference === "system" ? lightQuery() : undefined;
  if (query) {
    const onChange = () => showTheme("system");
    query.addEventListener("change", onChange);
    removeSystemListener = () => query.removeEventListener("change", onChange);
  }
  writeLocal(THEME_KEY, preference);
}

/** Shows the stored preference before the first render; the settings' first applyTheme listens. */
export function restoreTheme(): void {
  const stored = readLocal(THEME_KEY);
  showTheme(isThemePreference(stored) ? stored : "system");
}
