import { readLocal, writeLocal } from "../base/lib";

/** The last address a code was sent to; it pre-fills the sign-in form. */
export const LAST_EMAIL_KEY = "zorv_last_email";

export function rememberedEmail(): string {
  return readLocal(LAST_EMAIL_KEY) ?? "";
}

export function rememberEmail(email: string): void {
  writeLocal(LAST_EMAIL_KEY, email);
}

/** Tells a returning user from a new one. */
export function hasRememberedEmail(): boolean {
  return rememberedEmail() !== "";
}
