export { resolveTheme, applyTheme, restoreTheme, isThemePreference, THEME_KEY, type ThemePreference, type ResolvedTheme } from "./theme";
export { chooseFontStack } from "./fonts";
