// The page's whole relation to the hosted backend: sign-in, the saved session, the account,
// the non-model API calls, error texts and the legal consent record.
export { cloudClient } from "./client";
export { cloudApiBase, supportEmail } from "./config";
export {
  currentAccount,
  getAccessToken,
  isSignedIn,
  subscribeAccount,
  useCloudAccount,
  spendBalance,
  markBalanceExhausted,
  type CloudAccount,
} from "./account";
export {
  startSessionRestore,
  retryRestoreNow,
  isRestoringSession,
  useRestoringSession,
  restoringMessage,
  sendSignInCode,
  verifySignInCode,
  signOut,
  refreshAccount,
} from "./session";
export { deleteAccount, sendFeedback, fetchAdminStats } from "./api";
export { appVersion } from "./appVersion";
export { QuotaExhaustedError, SignInRateLimitError, cloudErrorText, isOutOfCloudTime, signInErrorFor } from "./errors";
export {
  TERMS_VERSION,
  PolicyUpdateNotice,
  hasAcceptedTerms,
  hasAnyAcceptance,
  useTermsAccepted,
  acceptTerms,
  acceptAndRecordConsent,
  recordConsent,
} from "./consent";
export { SessionRestore, isPermanentRefreshFailure, type SessionRestoreDeps } from "./sessionRestore";
export { refreshSessionToken, RefreshError, type SessionTokens } from "./refreshToken";

/** Balance at or below this many seconds (and above 0) counts as low. */
export const LOW_BALANCE_SECONDS = 300;
/** Longest feedback message the form accepts. */
export const FEEDBACK_MAX_CHARS = 4000;
