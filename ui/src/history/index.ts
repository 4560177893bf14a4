// Conversation records: the list, its persistence and the helpers that read a record.
//
// List (one per page; inside the shell through "session_save"/"session_list"/"session_delete",
// in a plain browser as JSON under "zorv_ai_conversations"):
//   loadConversations() listConversations() upsertConversation(r) storeReview(id, review)
//   deleteConversation(id) findConversation(id)
//   useConversationHistory() -> {conversations, historyLoaded, currentConversationId,
//     saveCurrentConversation(messages, mode, live?, asChat?), attachReview, addConversation,
//     loadConversation, removeConversation, startNewConversation}
//   ConversationStore(backend) -- the same over an injected bridge and storage (tests).
// Helpers:
//   conversationTitle, isInterviewRecord, filterConversations, questionCount, hasMyAnswers,
//   sessionSpanLabel, formatOffset, appendTranscript, normalizeForMatch, bigramSimilarity,
//   isEcho, cleanTranscript, hasSelfSpeech, pairQuestionsWithAnswers.
export type { ChatMessage, Conversation, ConversationFilter, LiveData, QuestionLogEntry, ReviewReport, TranscriptEntry } from "./types";
export { isConversation, parseConversation } from "./validity";
export { ConversationStore, CONVERSATIONS_KEY, RECORDS_KEPT, type HistoryBackend, type HistoryState } from "./conversationStore";
export {
  conversationStore,
  loadConversations,
  listConversations,
  upsertConversation,
  storeReview,
  deleteConversation,
  findConversation,
} from "./defaultStore";
export { useConversationHistory, type ConversationHistory } from "./useConversationHistory";
export {
  conversationTitle,
  isInterviewRecord,
  filterConversations,
  questionCount,
  hasMyAnswers,
  sessionSpanLabel,
  formatOffset,
  appendTranscript,
  TITLE_LENGTH,
  TRANSCRIPT_LIMIT,
  RECENT_SESSION_WINDOW_MS,
} from "./labels";
export {
  normalizeForMatch,
  bigramSimilarity,
  isEcho,
  cleanTranscript,
  hasSelfSpeech,
  pairQuestionsWithAnswers,
  type QuestionAnswerPair,
} from "./transcript";
