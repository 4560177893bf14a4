// The decoding prompt that nudges Whisper towards the user's vocabulary.
import { remoteList, RemoteKeys } from "../remoteConfig";

export const MAX_HOTWORDS = 30;

export const DEFAULT_GLOSSARY_ZH: readonly string[] = [
  "幂等",
  "分布式",
  "微服务",
  "高并发",
  "缓存",
  "索引",
  "事务",
  "消息队列",
  "负载均衡",
  "限流",
  "熔断",
  "降级",
  "分库分表",
  "线程池",
  "锁",
  "Redis",
  "Kafka",
  "MySQL",
  "RabbitMQ",
  "Kubernetes",
  "Spring",
];
export const DEFAULT_GLOSSARY_EN: readonly string[] = [
  "cache",
  "CAP theorem",
  "SQL",
  "API",
  "idempotent",
  "microservices",
  "Kubernetes",
  "Kafka",
  "Redis",
];

export interface Glossaries {
  zh: readonly string[];
  en: readonly string[];
}

/** The glossaries in effect (remote lists when set). */
export function currentGlossaries(): Glossaries {
  return {
    zh: remoteList(RemoteKeys.sttGlossaryZh, DEFAULT_GLOSSARY_ZH),
    en: remoteList(RemoteKeys.sttGlossaryEn, DEFAULT_GLOSSARY_EN),
  };
}

export const ZH_PROMPT_HEAD = "以下是普通话的句子，使用简体中文。可能出现的词：";

/** The prompt for a language; "" for "auto". */
export function sttPrompt(language: string, hotwords: readonly string[] = [], glossaries: Glossaries): string {
  if (language === "zh") {
    return ZH_PROMPT_HEAD + [...hotwords.slice(0, MAX_HOTWORDS), ...glossaries.zh].join("、") + "。";
  }
  if (language === "en") {
    const words = [...new Set(hotwords)].slice(0, MAX_HOTWORDS);
    return (words.length > 0 ? words : glossaries.en).join(", ") + ".";
  }
  return "";
}
