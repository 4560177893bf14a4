import { cloudApiBase } from "../cloud";
import { deploymentSettings } from "../../base/native";
import type { SttProviderId } from "../providers";

/** Transcription model of each provider. */
export const SttModels: Record<SttProviderId, string> = {
  zorv: "zorv-stt",
  groq: "whisper-large-v3-turbo",
  openai: "whisper-1",
};

/** Where each provider takes uploads; the public API hosts come from the deployment settings. */
export function sttEndpoint(provider: SttProviderId): string {
  switch (provider) {
    case "zorv":
      return cloudApiBase() + "/audio/transcriptions";
    case "groq":
      return deploymentSettings().providers.groq + "/openai/v1/audio/transcriptions";
    case "openai":
      return deploymentSettings().providers.openai + "/v1/audio/transcriptions";
  }
}
