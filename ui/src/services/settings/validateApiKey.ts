import { bilingual_text } from "../../base/i18n";

const MAX_KEY_LENGTH = 256;
const MIN_KEY_LENGTH = 16;

export type KeyValidation = { valid: true } | { valid: false; message: string };

/** Checks a pasted key before saving; an empty one is valid and means "remove the key". */
export function validateApiKey(input: string): KeyValidation {
  const key = input.trim();
  if (key === "") return { valid: true };
  if (key.length > MAX_KEY_LENGTH) {
    return {
      valid: false,
      message: bilingual_text(`API 密钥太长（最多 ${MAX_KEY_LENGTH} 个字符）`, `API key is too long (max ${MAX_KEY_LENGTH} characters)`),
    };
  }
  if (key.length < MIN_KEY_LENGTH) {
    return {
      valid: false,
      message: bilingual_text("API 密钥太短，请检查是否复制完整", "API key is too short; check that you copied all of it"),
    };
  }
  if (!/^[!-~]+$/.test(key)) {
    return {
      valid: false,
      message: bilingual_text("API 密钥包含空格或非法字符", "API key contains spaces or invalid characters"),
    };
  }
  return { valid: true };
}
