import { QualityPresets, chatProvider, type ChatProviderId, type Quality, type SecretKeyName } from "./tables";

export type HasSecret = (name: SecretKeyName) => boolean;

export function qualityOf(provider: string, model: string): Quality | undefined {
  const presets = QualityPresets[provider as ChatProviderId];
  if (!presets) return undefined;
  if (presets.fast === model) return "fast";
  if (presets.accurate === model) return "accurate";
  return undefined;
}

export function modelParams(provider: string, model: string): Record<string, unknown> {
  return chatProvider(provider)?.models.find((m) => m.id === model)?.params ?? {};
}

/** The chosen transcription service when usable, else the first usable of groq, zorv, openai. */
export function pickSttProvider(chosen: string, hasSecret: HasSecret): "zorv" | "groq" | "openai" | undefined {
  const usable = (id: "zorv" | "groq" | "openai") => hasSecret(id);
  if ((chosen === "zorv" || chosen === "groq" || chosen === "openai") && usable(chosen)) return chosen;
  return (["groq", "zorv", "openai"] as const).find(usable);
}

export interface VisionTarget {
  provider: ChatProviderId;
  model: string;
}

/** A provider and model able to read images, starting from the user's chat choice. */
export function pickVisionTarget(provider: string, model: string, hasSecret: HasSecret): VisionTarget | undefined {
  if (provider === "zorv") return { provider: "zorv", model: "zorv-vision" };
  if (provider === "gemini") return { provider: "gemini", model };
  if (provider === "groq") return { provider: "groq", model: "qwen/qwen3.8-27b" };
  if (hasSecret("gemini")) return { provider: "gemini", model: chatProvider("gemini")!.defaultModel };
  if (hasSecret("zorv")) return { provider: "zorv", model: "zorv-vision" };
  if (hasSecret("groq")) return { provider: "groq", model: "qwen/qwen3.8-27b" };
  return undefined;
}
