import { sendFeedback, supportEmail } from "../../services/cloud";
import { isInShell, openUrl } from "../../base/native";

/** The dialog's outside collaborators; tests hand in fakes. */
export interface FeedbackDeps {
  sendFeedback(message: string): Promise<void>;
  openMailLink(link: string): Promise<void>;
  supportEmail(): string;
}

/** Inside the shell the opener plugin starts the mail program; a plain page navigates to the link. */
async function openMailLink(link: string): Promise<void> {
  if (isInShell()) {
    await openUrl(link);
    return;
  }
  window.location.href = link;
}

export const defaultFeedbackDeps: FeedbackDeps = { sendFeedback, openMailLink, supportEmail };
