import { useState } from "react";
import type { KnowledgeBase } from "..";

/** What the entry form is open for: nothing, a new entry, or an existing entry's id. */
export type Editing = { kind: "none" } | { kind: "new" } | { kind: "entry"; id: string };

export interface EditorState {
  selectedId: string | undefined;
  editing: Editing;
  search: string;
  /** The paste box's text, or null while it is closed. */
  paste: string | null;
  notice: string;
  deleteArmed: boolean;
}

/**
 * The dialog's own state. It lives in the mounted component, so the selection, search and notice
 * are still there when the dialog is opened again.
 */
export function useEditorState(initialBaseId: string | undefined) {
  const [state, setState] = useState<EditorState>({
    selectedId: initialBaseId,
    editing: { kind: "none" },
    search: "",
    paste: null,
    notice: "",
    deleteArmed: false,
  });
  const update = (patch: Partial<EditorState>) => setState((current) => ({ ...current, ...patch }));

  /** Switching libraries starts from a clean view of the new one. */
  const select = (id: string | undefined) =>
    setState({ selectedId: id, editing: { kind: "none" }, search: "", paste: null, notice: "", deleteArmed: false });

  return { state, update, select };
}

/** The selected library while it exists, else the first one. */
export function shownLibrary(libraries: readonly KnowledgeBase[], selectedId: string | undefined) {
  return libraries.find((l) => l.id === selectedId) ?? libraries[0];
}
