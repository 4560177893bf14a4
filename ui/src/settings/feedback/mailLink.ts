import { supportEmail } from "../../services/cloud";
import { bilingual_text } from "../../base/i18n";

/** Mail bodies beyond this make links some mail programs refuse. */
export const MAIL_BODY_MAX_CHARS = 1500;

/**
 * The mail link that hands feedback to the user's own mail program. The body is cut by code points,
 * not UTF-16 units, so an emoji at the cut cannot leave half a surrogate that percent-encoding rejects.
 */
export function feedbackMailLink(text: string, supportAddress: string = supportEmail()): string {
  const subject = bilingual_text("Zorv 反馈", "Zorv feedback");
  const body = Array.from(text.trim()).slice(0, MAIL_BODY_MAX_CHARS).join("");
  return `mailto:${supportAddress}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}
