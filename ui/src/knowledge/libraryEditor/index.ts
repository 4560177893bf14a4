// The dialog for editing answer libraries over the knowledge store.
export { KnowledgeLibraryEditor, type KnowledgeLibraryEditorProps } from "./KnowledgeLibraryEditor";
export { EntryEditor, type EntryEditorProps } from "./EntryEditor";
export { libraryDisplayName, exportFileName, sourceTag } from "./names";
export { matchingEntries } from "./search";
export { importLibraryText, type ImportOutcome } from "./importText";
