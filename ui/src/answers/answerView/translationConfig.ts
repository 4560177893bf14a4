import { useEffect } from "react";
import { createSharedValue, useSharedValue } from "../../base/lib";
import type { TranslationFallback } from "./translate";

export interface TranslationConfig {
  enabled: boolean;
  fallback: TranslationFallback | null;
}

const config = createSharedValue<TranslationConfig>({ enabled: false, fallback: null });

export function translationConfig(): TranslationConfig {
  return config.get();
}

export function useTranslationConfigValue(): TranslationConfig {
  return useSharedValue(config);
}

/** Publishes the page-wide translation settings whenever one of them changes. */
export function useTranslationConfig(enabled: boolean, provider: string, model: string): void {
  useEffect(() => {
    config.set({ enabled, fallback: { provider, model } });
  }, [enabled, provider, model]);
}
