export const CODE_LENGTH = 6;

export function emptyCode(): string[] {
  return Array<string>(CODE_LENGTH).fill("");
}

export interface CodeEntry {
  boxes: string[];
  /** Index of the last box written. */
  last: number;
}

/**
 * Writes the digits of `text` into the boxes from `start` on, dropping what does not fit, so a
 * paste or an autofill of the whole code lands in one go. Undefined when `text` has no digit.
 */
export function enterDigits(boxes: readonly string[], start: number, text: string): CodeEntry | undefined {
  const digits = text.replace(/\D/g, "").slice(0, CODE_LENGTH - start);
  if (digits === "") return undefined;
  const next = [...boxes];
  for (let i = 0; i < digits.length; i++) next[start + i] = digits[i];
  return { boxes: next, last: start + digits.length - 1 };
}

export function isComplete(boxes: readonly string[]): boolean {
  return boxes.every((box) => box !== "");
}
