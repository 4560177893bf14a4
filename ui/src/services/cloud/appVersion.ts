import { getVersion, isInShell } from "../../base/native";

/** The app version sent to the backend; "0.0.0" in a plain browser or when unknown. */
export async function appVersion(): Promise<string> {
  if (!isInShell()) return "0.0.0";
  try {
    return (await getVersion()) || "0.0.0";
  } catch {
    return "0.0.0";
  }
}
