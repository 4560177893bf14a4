import { deploymentSettings } from "../base/native";

/** Digits 2-9 and upper-case letters without I, L and O: nothing a phone user can misread. */
export const PAIRING_ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
export const PAIRING_KEY_LENGTH = 12;

export type RandomBytes = (n: number) => Uint8Array;

const strongRandomBytes: RandomBytes = (n) => crypto.getRandomValues(new Uint8Array(n));

// 248 = 8 x 31: bytes at or above it are dropped so every symbol is equally likely.
const UNBIASED_LIMIT = 248;

export function generatePairingKey(randomBytes: RandomBytes = strongRandomBytes): string {
  let key = "";
  while (key.length < PAIRING_KEY_LENGTH) {
    for (const byte of randomBytes(24)) {
      if (key.length >= PAIRING_KEY_LENGTH) break;
      if (byte < UNBIASED_LIMIT) key += PAIRING_ALPHABET[byte % PAIRING_ALPHABET.length];
    }
  }
  return key;
}

/** Accepts typed or pasted keys: any case, blanks and dashes between groups. */
export function normalizePairingKey(text: string): string | undefined {
  const key = text.toUpperCase().replace(/[\s-]/g, "");
  if (key.length !== PAIRING_KEY_LENGTH) return undefined;
  for (const ch of key) if (!PAIRING_ALPHABET.includes(ch)) return undefined;
  return key;
}

export function formatPairingKey(key: string): string {
  if (key.length === 0 || key.length % 4 !== 0) return key;
  return key.match(/.{4}/g)!.join("-");
}

export function screenChannelName(key: string): string {
  return "zorv-screen-" + key;
}

/** The phone page lives on the operator's download site, the same one the updater uses. */
export function phonePageBase(): string {
  return deploymentSettings().phonePageBase;
}

export function phonePageAddress(key: string, base: string = phonePageBase()): string {
  return base + "#k=" + key;
}
