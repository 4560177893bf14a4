import { bilingual_text } from "../../base/i18n";
import { chatProvider, isChatProviderId, isSttProviderId } from "../providers/tables";
import { isLiveScenario } from "../prompts/scenarios";
import { PROFILE_LIMITS, defaultSettings, type AppSettings, type Profile, type ProfileFields } from "./types";

type Loose = Record<string, unknown>;

const asObject = (value: unknown): Loose => (typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Loose) : {});
const text = (value: unknown, max: number): string => (typeof value === "string" ? value.slice(0, max) : "");

function knowledgeIds(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  const ids: string[] = [];
  for (const id of value) {
    if (typeof id === "string" && id !== "" && !ids.includes(id)) ids.push(id);
    if (ids.length === PROFILE_LIMITS.knowledgeBaseIds) break;
  }
  return ids;
}

export function normalizeProfileFields(value: unknown): ProfileFields {
  const o = asObject(value);
  return {
    resume: text(o.resume, PROFILE_LIMITS.text),
    jobDescription: text(o.jobDescription, PROFILE_LIMITS.text),
    projectNotes: text(o.projectNotes, PROFILE_LIMITS.text),
    knowledgeBaseIds: knowledgeIds(o.knowledgeBaseIds),
  };
}

function normalizeProfile(value: unknown, id: string): Profile {
  return { id, name: text(asObject(value).name, PROFILE_LIMITS.name), ...normalizeProfileFields(value) };
}

/** The stored profile list by the load rules; never empty. */
export function normalizeProfiles(list: unknown, legacyProfile: unknown): Profile[] {
  const profiles: Profile[] = [];
  for (const entry of Array.isArray(list) ? list : []) {
    const id = asObject(entry).id;
    if (typeof id !== "string" || id === "" || profiles.some((p) => p.id === id)) continue;
    profiles.push(normalizeProfile(entry, id));
    if (profiles.length === PROFILE_LIMITS.profiles) break;
  }
  if (profiles.length === 0) profiles.push({ ...normalizeProfile(legacyProfile, "default"), name: "" });
  return profiles;
}

const oneOf = <T extends string | number>(value: unknown, allowed: readonly T[], fallback: T): T =>
  allowed.includes(value as T) ? (value as T) : fallback;

/** Any stored object to settings; every field that does not fit falls back to its default. */
export function normalizeSettings(stored: unknown): AppSettings {
  const s = asObject(stored);
  const d = defaultSettings();

  const provider = isChatProviderId(s.provider) ? s.provider : d.provider;
  const providerInfo = chatProvider(provider)!;
  const model = typeof s.model === "string" && providerInfo.models.some((m) => m.id === s.model) ? s.model : providerInfo.defaultModel;

  const profiles = normalizeProfiles(s.profiles, s.profile);
  const activeProfileId =
    typeof s.activeProfileId === "string" && profiles.some((p) => p.id === s.activeProfileId) ? s.activeProfileId : profiles[0].id;
  const active = profiles.find((p) => p.id === activeProfileId)!;

  const consentAt = typeof s.recordSelfConsentAt === "number" ? s.recordSelfConsentAt : undefined;
  const opacity =
    typeof s.hudOpacity === "number" && Number.isFinite(s.hudOpacity) ? Math.min(1, Math.max(0.4, s.hudOpacity)) : d.hudOpacity;

  const settings: AppSettings = {
    provider,
    model,
    mode: isLiveScenario(s.mode) ? s.mode : "interview",
    whisperProvider: isSttProviderId(s.whisperProvider) ? s.whisperProvider : d.whisperProvider,
    whisperLanguage: oneOf(s.whisperLanguage, ["zh", "en", "auto"] as const, d.whisperLanguage),
    autoAsk: typeof s.autoAsk === "boolean" ? s.autoAsk : d.autoAsk,
    recordSelf: s.recordSelf === true && consentAt !== undefined,
    theme: oneOf(s.theme, ["system", "dark", "light"] as const, d.theme),
    language: oneOf(s.language, ["zh", "en"] as const, d.language),
    profile: {
      resume: active.resume,
      jobDescription: active.jobDescription,
      projectNotes: active.projectNotes,
      knowledgeBaseIds: [...active.knowledgeBaseIds],
    },
    profiles,
    activeProfileId,
    hudFontScale: oneOf(s.hudFontScale, [0, 1, 2] as const, d.hudFontScale),
    hudOpacity: opacity,
    interviewLayout: oneOf(s.interviewLayout, ["hud", "split"] as const, d.interviewLayout),
    bilingualQuestions: s.bilingualQuestions === true,
  };
  if (consentAt !== undefined) settings.recordSelfConsentAt = consentAt;
  return settings;
}

function randomBase36(length: number): string {
  let out = "";
  while (out.length < length) out += Math.floor(Math.random() * 36).toString(36);
  return out;
}

/** A new profile that starts from the current one's résumé and knowledge. */
export function newProfile(current: ProfileFields, name: string): Profile {
  return {
    id: `p-${Date.now().toString(36)}-${randomBase36(4)}`,
    name: name.slice(0, PROFILE_LIMITS.name),
    resume: current.resume,
    jobDescription: "",
    projectNotes: "",
    knowledgeBaseIds: [...current.knowledgeBaseIds],
  };
}

export function profileDisplayName(profile: Pick<Profile, "name">): string {
  return profile.name.trim() || bilingual_text("默认档案", "Default profile");
}
