// The two views of the cloud account: the e-mail code sign-in dialog and the account panel.
export { SignInDialog, RESEND_WAIT_SECONDS, type SignInDialogProps, type SignInStep } from "./SignInDialog";
export { AccountPanel, type AccountPanelProps } from "./AccountPanel";
export { useAccount } from "./useAccount";
export { formatMinutesLeft, isValidEmail } from "./format";
export { hasRememberedEmail, LAST_EMAIL_KEY } from "./rememberedEmail";
export { LegalDocumentDialog } from "./LegalDocumentDialog";
export { LegalDocuments, type LegalDocument, type LegalLanguage } from "./legalDocuments";
export {
  LegalLinks,
  LegalViewsProvider,
  type LegalDoc,
  type LegalLinksProps,
  type LegalDocumentDialogProps,
  type LegalViews,
} from "./legal";
export { defaultAccountDeps, type AccountDeps } from "./deps";
