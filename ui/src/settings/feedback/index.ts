// The feedback dialog: to the backend when signed in, else by the user's own mail program.
export { FeedbackDialog, type FeedbackDialogProps } from "./FeedbackDialog";
export { feedbackMailLink, MAIL_BODY_MAX_CHARS } from "./mailLink";
export { defaultFeedbackDeps, type FeedbackDeps } from "./deps";
