import { bilingual_text } from "../base/i18n";
import { PROFILE_LIMITS, newProfile, type Profile } from "../services/settings";

export interface ProfileList {
  profiles: Profile[];
  activeProfileId: string;
}

export const activeOf = (list: ProfileList): Profile => list.profiles.find((p) => p.id === list.activeProfileId) ?? list.profiles[0];

export const canAddProfile = (list: ProfileList): boolean => list.profiles.length < PROFILE_LIMITS.profiles;
export const canDeleteProfile = (list: ProfileList): boolean => list.profiles.length > 1;

/** Appends a profile that keeps the active one's résumé and libraries, and makes it active. */
export function addProfile(list: ProfileList): ProfileList {
  if (!canAddProfile(list)) return list;
  const name = bilingual_text("新档案 ", "Profile ") + (list.profiles.length + 1);
  const created = newProfile(activeOf(list), name);
  return { profiles: [...list.profiles, created], activeProfileId: created.id };
}

/** Removes the active profile; the first remaining one becomes active. */
export function deleteActiveProfile(list: ProfileList): ProfileList {
  if (!canDeleteProfile(list)) return list;
  const profiles = list.profiles.filter((p) => p.id !== activeOf(list).id);
  return { profiles, activeProfileId: profiles[0].id };
}

export function updateActive(list: ProfileList, change: Partial<Profile>): ProfileList {
  const id = activeOf(list).id;
  return { ...list, profiles: list.profiles.map((p) => (p.id === id ? { ...p, ...change } : p)) };
}

export function toggleLibrary(profile: Profile, libraryId: string, on: boolean): string[] {
  const ids = profile.knowledgeBaseIds.filter((id) => id !== libraryId);
  return on ? [...ids, libraryId] : ids;
}
