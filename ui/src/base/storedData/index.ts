// What the page does when the user's stored data cannot be read: read again later, keep a damaged
// copy aside, lay edits made meanwhile over what is finally read, and tell the user.
export { showNotice, subscribeNotices, retryingNotice, keptAsideNotice, NOTICE_GROUP_MS, type StoredDataKind } from "./notices";
export { readUntilDone, READ_RETRY_DELAYS_MS } from "./readUntilDone";
export { mergeEdits } from "./mergeEdits";
