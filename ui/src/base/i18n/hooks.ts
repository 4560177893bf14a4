import { useSyncExternalStore } from "react";
import { isDiscreet, subscribeText, textSnapshot, uiLanguage, type UiLanguage } from "./state";

// Both hooks watch the combined snapshot, so a component using either one re-renders when the
// language or discreet mode changes (its bilingual texts depend on both).

export function useUiLanguage(): UiLanguage {
  useSyncExternalStore(subscribeText, textSnapshot, textSnapshot);
  return uiLanguage();
}

export function useDiscreet(): boolean {
  useSyncExternalStore(subscribeText, textSnapshot, textSnapshot);
  return isDiscreet();
}
