// The user's answer libraries: storage, editing operations, text exchange and retrieval.
import { setKnowledgeLoader } from "../services/settings";
import { loadKnowledge } from "./store";

// The settings start-up loads the libraries beside the remote configuration.
setKnowledgeLoader(loadKnowledge);

export { KNOWLEDGE_LIMITS, RETRIEVAL, type KnowledgeBase, type KnowledgeItem, type KnowledgeSource } from "./types";
export { normalizeItem, normalizeEntries, normalizeLibraries, newKnowledgeId } from "./normalize";
export { KNOWLEDGE_FILE, KNOWLEDGE_KEY, LOCAL_KNOWLEDGE_KEY } from "./storage";
export {
  loadKnowledge,
  knowledgeLoaded,
  subscribeKnowledge,
  knowledgeSnapshot,
  useKnowledge,
  createLibrary,
  renameLibrary,
  setReferenceOnly,
  deleteLibrary,
  addEntries,
  updateEntry,
  deleteEntry,
  questionKey,
} from "./store";
export { exportLibraryMarkdown, parseLibraryText, type ImportedEntry, type ParsedLibrary } from "./text";
export { textTerms, hasCjk } from "./terms";
export {
  retrieveKnowledge,
  isPreparedHit,
  hasPreparedAnswer,
  answerSource,
  type AnswerSource,
  type KnowledgeHit,
  type RetrieveOptions,
} from "./retrieval";
export { knowledgeBlock, styleBlock } from "./blocks";
