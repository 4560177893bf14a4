import {
  currentAccount,
  deleteAccount,
  refreshAccount,
  retryRestoreNow,
  sendSignInCode,
  signOut,
  subscribeAccount,
  supportEmail,
  useRestoringSession,
  verifySignInCode,
  type CloudAccount,
} from "../services/cloud";

/** The cloud calls the sign-in dialog and the account panel make; tests hand in fakes. */
export interface AccountDeps {
  /** May fail with `SignInRateLimitError`. */
  sendSignInCode(email: string): Promise<void>;
  /** Also records the legal consent on success. */
  verifySignInCode(email: string, code: string): Promise<void>;
  /** Never throws; a failure leaves the old balance. */
  refreshAccount(): Promise<unknown>;
  signOut(): Promise<void>;
  deleteAccount(): Promise<void>;
  retryRestoreNow(): void;
  currentAccount(): CloudAccount | undefined;
  subscribeAccount(listener: (account: CloudAccount | undefined) => void): () => void;
  /** Subscription hook: true while a saved sign-in is being restored. */
  useRestoringSession(): boolean;
  supportEmail(): string;
}

export const defaultAccountDeps: AccountDeps = {
  sendSignInCode,
  verifySignInCode,
  refreshAccount,
  signOut,
  deleteAccount,
  retryRestoreNow,
  currentAccount,
  subscribeAccount: (listener) => {
    const unsubscribe = subscribeAccount(listener);
    return () => void unsubscribe();
  },
  useRestoringSession,
  supportEmail,
};
