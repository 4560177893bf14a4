import {
  ChatProviderRegistry,
  SttProviderTable,
  chatProvider,
  type ChatProviderId,
  type KeyProviderId,
  type SttProviderId,
} from "../services/providers";
import { hasKey, type KeyState } from "./keys";
import { addProfile, deleteActiveProfile, type ProfileList } from "./profiles";
import type { SectionId, SettingsPanelProps, TestResult } from "./types";

export type ImportStatus = { state: "loading" } | { state: "ok" | "error"; message: string } | undefined;
export type ChildDialog = "library" | "feedback" | "dashboard";

/** The panel's working copies of the settings and what it shows; nothing reaches the settings before Save. */
export interface PanelState {
  provider: ChatProviderId;
  model: string;
  stt: SttProviderId;
  list: ProfileList;
  typed: Partial<Record<KeyProviderId, string>>;
  deleted: ReadonlySet<KeyProviderId>;
  results: Partial<Record<KeyProviderId, TestResult>>;
  deleteArmed: boolean;
  importStatus: ImportStatus;
  othersOpen: boolean;
  saving: boolean;
  saveError: string;
  section: SectionId;
  child: ChildDialog | undefined;
}

export type PanelAction =
  | { type: "opened"; props: SettingsPanelProps }
  | { type: "section"; section: SectionId }
  | { type: "child"; child: ChildDialog | undefined }
  | { type: "cloud" }
  | { type: "ownKeys"; configured: KeyState["configured"] }
  | { type: "provider"; provider: ChatProviderId }
  | { type: "model"; model: string }
  | { type: "stt"; stt: SttProviderId }
  | { type: "typeKey"; id: KeyProviderId; value: string }
  | { type: "deleteKey"; id: KeyProviderId }
  | { type: "testResult"; id: KeyProviderId; result: TestResult }
  | { type: "toggleOthers" }
  | { type: "profiles"; change: (list: ProfileList) => ProfileList }
  | { type: "switchProfile"; id: string }
  | { type: "armDelete" }
  | { type: "deleteProfile" }
  | { type: "addProfile" }
  | { type: "import"; status: ImportStatus }
  | { type: "saving"; whisperProvider: SttProviderId }
  | { type: "saved"; error: string };

/** The state of a panel just opened on `props`. */
export function openedState(props: SettingsPanelProps): PanelState {
  return {
    provider: props.provider,
    model: props.model,
    stt: props.whisperProvider,
    list: { profiles: props.profiles, activeProfileId: props.activeProfileId },
    typed: {},
    deleted: new Set(),
    results: {},
    deleteArmed: false,
    importStatus: undefined,
    othersOpen: false,
    saving: false,
    saveError: "",
    section: props.needsSetup ? "ai" : "profile",
    child: undefined,
  };
}

const keysOf = (state: PanelState, configured: KeyState["configured"]): KeyState => ({
  configured,
  typed: state.typed,
  deleted: state.deleted,
});

// Leaving the cloud picks a service the user already has a key for, else the usual first choices.
function ownKeys(state: PanelState, configured: KeyState["configured"]): PanelState {
  if (state.provider !== "zorv") return state;
  const keys = keysOf(state, configured);
  const next = ChatProviderRegistry.find((p) => p.id !== "zorv" && hasKey(p.secret, keys)) ?? chatProvider("deepseek")!;
  const stt = state.stt === "zorv" ? (SttProviderTable.find((s) => s.id !== "zorv" && hasKey(s.secret, keys))?.id ?? "groq") : state.stt;
  return { ...state, provider: next.id, model: next.defaultModel, stt };
}

export function panelReducer(state: PanelState, action: PanelAction): PanelState {
  switch (action.type) {
    case "opened":
      return openedState(action.props);
    case "section":
      return { ...state, section: action.section };
    case "child":
      return { ...state, child: action.child };
    case "cloud":
      return { ...state, provider: "zorv", model: chatProvider("zorv")!.defaultModel, stt: "zorv" };
    case "ownKeys":
      return ownKeys(state, action.configured);
    case "provider":
      return { ...state, provider: action.provider, model: chatProvider(action.provider)!.defaultModel };
    case "model":
      return { ...state, model: action.model };
    case "stt":
      return { ...state, stt: action.stt };
    case "typeKey": {
      // Typing into a row marked for deletion takes the mark back; a running test keeps its spinner.
      const { id, value } = action;
      let deleted = state.deleted;
      if (deleted.has(id) && value.trim() !== "") {
        const next = new Set(deleted);
        next.delete(id);
        deleted = next;
      }
      const results = state.results[id]?.state === "testing" ? state.results : { ...state.results, [id]: undefined };
      return { ...state, typed: { ...state.typed, [id]: value }, deleted, results };
    }
    case "deleteKey":
      return {
        ...state,
        typed: { ...state.typed, [action.id]: "" },
        deleted: new Set(state.deleted).add(action.id),
        results: { ...state.results, [action.id]: undefined },
      };
    case "testResult":
      return { ...state, results: { ...state.results, [action.id]: action.result } };
    case "toggleOthers":
      return { ...state, othersOpen: !state.othersOpen };
    case "profiles":
      return { ...state, list: action.change(state.list) };
    case "switchProfile":
      return { ...state, list: { ...state.list, activeProfileId: action.id }, deleteArmed: false, importStatus: undefined };
    case "addProfile":
      return { ...state, list: addProfile(state.list), deleteArmed: false };
    case "armDelete":
      return { ...state, deleteArmed: true };
    case "deleteProfile":
      return { ...state, list: deleteActiveProfile(state.list), deleteArmed: false };
    case "import":
      return { ...state, importStatus: action.status };
    case "saving":
      return { ...state, saving: true, saveError: "", stt: action.whisperProvider };
    case "saved":
      return { ...state, saving: false, saveError: action.error };
  }
}
