// Model services the page talks to directly, and the one streaming chat client.
export {
  ChatProviderRegistry,
  KeyProviderTable,
  SttProviderTable,
  QualityPresets,
  ClassifierTargets,
  CloudModels,
  chatProvider,
  keyProvider,
  isChatProviderId,
  isSttProviderId,
  type Bilingual,
  type ChatProvider,
  type ChatProviderId,
  type KeyProvider,
  type KeyProviderId,
  type ModelOption,
  type Quality,
  type SecretKeyName,
  type SttProvider,
  type SttProviderId,
} from "./tables";
export { streamChat, type ChatRequest, type FinishReason } from "./streamChat";
export { StallError, BusyError, providerStatusError, isAbortError } from "./errors";
export { fetchWithRetry, sleep } from "./fetchWithRetry";
export { StreamIdleWatchdog } from "./watchdog";
export {
  contentText,
  hasImage,
  normalizeMessages,
  type ChatMessage,
  type ContentPart,
  type ImagePart,
  type MessageContent,
  type TextPart,
} from "./messages";
export { qualityOf, modelParams, pickSttProvider, pickVisionTarget, type HasSecret, type VisionTarget } from "./pick";
export { testProviderKey } from "./testKey";
