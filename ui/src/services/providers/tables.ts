import { deploymentSettings } from "../../base/native";
import { cloudApiBase } from "../cloud/config";

export type ChatProviderId = "zorv" | "deepseek" | "siliconflow" | "gemini" | "groq";
export type KeyProviderId = "deepseek" | "siliconflow" | "gemini" | "groq" | "openai" | "zorv";
export type SttProviderId = "zorv" | "groq" | "openai";
/** Names under which provider keys live in the credential store ("zorv" is the cloud session). */
export type SecretKeyName = KeyProviderId;
export type Quality = "fast" | "accurate";

/** A Chinese / English pair; callers pick one with `bilingual_text`. */
export interface Bilingual {
  zh: string;
  en: string;
}

export interface ModelOption {
  id: string;
  label: Bilingual;
  params?: Record<string, unknown>;
}

export interface ChatProvider {
  id: ChatProviderId;
  label: Bilingual;
  secret: SecretKeyName;
  kind: "openai" | "gemini";
  /** API base; read from the deployment settings at each call so tests can point it elsewhere. */
  readonly baseURL: string;
  models: ModelOption[];
  defaultModel: string;
  hint: Bilingual;
}

const same = (text: string): Bilingual => ({ zh: text, en: text });
const roots = () => deploymentSettings().providers;

export const ChatProviderRegistry: readonly ChatProvider[] = [
  {
    id: "zorv",
    label: { zh: "Zorv 云（无需 API Key）", en: "Zorv Cloud (no API key needed)" },
    secret: "zorv",
    kind: "openai",
    get baseURL() {
      return cloudApiBase();
    },
    models: [
      { id: "zorv-answer", label: { zh: "快速（推荐）", en: "Fast (recommended)" } },
      { id: "zorv-answer-pro", label: { zh: "准确（较慢）", en: "Accurate (slower)" } },
    ],
    defaultModel: "zorv-answer",
    hint: {
      zh: "登录 Zorv 账号即可使用，按使用时长计费；服务端自动选择可用的模型",
      en: "Sign in to your Zorv account to use it; billed by listening time. The server picks an available model.",
    },
  },
  {
    id: "deepseek",
    label: same("DeepSeek"),
    secret: "deepseek",
    kind: "openai",
    get baseURL() {
      return roots().deepseek;
    },
    models: [
      { id: "deepseek-chat", label: same("DeepSeek Chat") },
      { id: "deepseek-reasoner", label: same("DeepSeek Reasoner (R1)") },
    ],
    defaultModel: "deepseek-chat",
    hint: {
      zh: "Reasoner 模型适合需要推理的复杂问题，但响应较慢",
      en: "Reasoner suits complex questions that need reasoning, but responds more slowly",
    },
  },
  {
    id: "siliconflow",
    label: { zh: "SiliconFlow（硅基流动）", en: "SiliconFlow" },
    secret: "siliconflow",
    kind: "openai",
    get baseURL() {
      return roots().siliconflow + "/v1";
    },
    models: [
      { id: "Qwen/Qwen2.5-7B-Instruct", label: { zh: "Qwen2.5 7B（免费）", en: "Qwen2.5 7B (free)" } },
      { id: "Qwen/Qwen2.5-Coder-7B-Instruct", label: { zh: "Qwen2.5 Coder 7B（免费）", en: "Qwen2.5 Coder 7B (free)" } },
      { id: "deepseek-ai/DeepSeek-V3", label: same("DeepSeek V3") },
      { id: "deepseek-ai/DeepSeek-R1", label: same("DeepSeek R1") },
      { id: "Qwen/Qwen2.5-72B-Instruct", label: same("Qwen2.5 72B") },
    ],
    defaultModel: "Qwen/Qwen2.5-7B-Instruct",
    hint: {
      zh: '标记"免费"的模型无需付费，但限速较严',
      en: 'Models marked "free" cost nothing but have stricter rate limits',
    },
  },
  {
    id: "gemini",
    label: same("Google Gemini"),
    secret: "gemini",
    kind: "gemini",
    get baseURL() {
      return roots().gemini + "/v1beta";
    },
    models: [
      { id: "gemini-flash-latest", label: same("Gemini Flash") },
      { id: "gemini-flash-lite-latest", label: same("Gemini Flash Lite") },
      { id: "gemini-pro-latest", label: same("Gemini Pro") },
    ],
    defaultModel: "gemini-flash-latest",
    hint: { zh: "Flash 模型速度快，免费额度充裕", en: "Flash models are fast with a generous free tier" },
  },
  {
    id: "groq",
    label: same("Groq"),
    secret: "groq",
    kind: "openai",
    get baseURL() {
      return roots().groq + "/openai/v1";
    },
    models: [
      { id: "qwen/qwen3.8-27b", label: same("Qwen3.8 27B"), params: { reasoning_effort: "none" } },
      { id: "openai/gpt-oss-120b", label: same("GPT-OSS 120B"), params: { reasoning_effort: "low" } },
      { id: "openai/gpt-oss-20b", label: same("GPT-OSS 20B"), params: { reasoning_effort: "low" } },
    ],
    defaultModel: "qwen/qwen3.8-27b",
    hint: {
      zh: "速度极快，与语音转写共用 Groq 的 Key；可用模型以 Groq 账户为准",
      en: "Very fast; shares the Groq key with transcription. Available models depend on your Groq account.",
    },
  },
];

export interface KeyProvider {
  id: KeyProviderId;
  label: Bilingual;
  readonly testURL: string;
  auth: "bearer" | "goog";
  placeholder: string;
  keyURL: string;
  purpose: Bilingual | null;
  managed: boolean;
}

export const KeyProviderTable: readonly KeyProvider[] = [
  {
    id: "deepseek",
    label: same("DeepSeek"),
    get testURL() {
      return roots().deepseek + "/models";
    },
    auth: "bearer",
    placeholder: "sk-…",
    keyURL: "https://platform.deepseek.com/api_keys",
    purpose: { zh: "回答", en: "Answers" },
    managed: false,
  },
  {
    id: "siliconflow",
    label: same("SiliconFlow"),
    get testURL() {
      return roots().siliconflow + "/v1/models";
    },
    auth: "bearer",
    placeholder: "sk-…",
    keyURL: "https://cloud.siliconflow.cn/account/ak",
    purpose: { zh: "回答", en: "Answers" },
    managed: false,
  },
  {
    id: "gemini",
    label: same("Google Gemini"),
    get testURL() {
      return roots().gemini + "/v1beta/models";
    },
    auth: "goog",
    placeholder: "AIza…",
    keyURL: "https://aistudio.google.com/app/apikey",
    purpose: { zh: "回答、截图解题", en: "Answers, screenshot solving" },
    managed: false,
  },
  {
    id: "groq",
    label: { zh: "Groq（语音转写、问题判断）", en: "Groq (transcription, question detection)" },
    get testURL() {
      return roots().groq + "/openai/v1/models";
    },
    auth: "bearer",
    placeholder: "gsk_…",
    keyURL: "https://console.groq.com/keys",
    purpose: { zh: "回答、语音转写、问题判断（更快）", en: "Answers, transcription, faster question detection" },
    managed: false,
  },
  {
    id: "openai",
    label: { zh: "OpenAI（语音转写）", en: "OpenAI (transcription)" },
    get testURL() {
      return roots().openai + "/v1/models";
    },
    auth: "bearer",
    placeholder: "sk-…",
    keyURL: "https://platform.openai.com/api-keys",
    purpose: { zh: "语音转写", en: "Transcription" },
    managed: false,
  },
  {
    id: "zorv",
    label: { zh: "Zorv 云账号", en: "Zorv Cloud account" },
    get testURL() {
      return cloudApiBase() + "/health";
    },
    auth: "bearer",
    placeholder: "",
    keyURL: "",
    purpose: null,
    managed: true,
  },
];

export interface SttProvider {
  id: SttProviderId;
  label: Bilingual;
  secret: SecretKeyName;
}

export const SttProviderTable: readonly SttProvider[] = [
  { id: "zorv", label: { zh: "Zorv 云（无需 API Key）", en: "Zorv Cloud (no API key needed)" }, secret: "zorv" },
  { id: "groq", label: { zh: "Groq Whisper（自带 Key，免费且快）", en: "Groq Whisper (your key, free and fast)" }, secret: "groq" },
  { id: "openai", label: { zh: "OpenAI Whisper（付费）", en: "OpenAI Whisper (paid)" }, secret: "openai" },
];

export const QualityPresets: Record<ChatProviderId, Record<Quality, string>> = {
  zorv: { fast: "zorv-answer", accurate: "zorv-answer-pro" },
  deepseek: { fast: "deepseek-chat", accurate: "deepseek-reasoner" },
  siliconflow: { fast: "Qwen/Qwen2.5-7B-Instruct", accurate: "deepseek-ai/DeepSeek-V3" },
  gemini: { fast: "gemini-flash-latest", accurate: "gemini-pro-latest" },
  groq: { fast: "qwen/qwen3.8-27b", accurate: "openai/gpt-oss-120b" },
};

/** Classifier targets; which one is used is decided by the question pipeline. */
export const ClassifierTargets = {
  groq: { provider: "groq", model: "qwen/qwen3.8-27b" },
  zorv: { provider: "zorv", model: "zorv-classifier" },
} as const;

/** Other cloud model ids used by callers. */
export const CloudModels = {
  vision: "zorv-vision",
  review: "zorv-review",
  stt: "zorv-stt",
} as const;

export function chatProvider(id: string): ChatProvider | undefined {
  return ChatProviderRegistry.find((p) => p.id === id);
}

export function keyProvider(id: string): KeyProvider | undefined {
  return KeyProviderTable.find((p) => p.id === id);
}

export function isChatProviderId(id: unknown): id is ChatProviderId {
  return typeof id === "string" && ChatProviderRegistry.some((p) => p.id === id);
}

export function isSttProviderId(id: unknown): id is SttProviderId {
  return typeof id === "string" && SttProviderTable.some((p) => p.id === id);
}
