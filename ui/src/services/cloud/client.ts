import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { projectUrl, publishableKey, timedFetch } from "./config";

let client: SupabaseClient | undefined;

/**
 * The hosted-backend client, created on first use. It keeps no session of its own: the refresh
 * token lives in the credential store and is restored by `SessionRestore`.
 */
export function cloudClient(): SupabaseClient {
  client ??= createClient(projectUrl(), publishableKey(), {
    auth: { persistSession: false, autoRefreshToken: true, detectSessionInUrl: false },
    global: { fetch: timedFetch },
  });
  return client;
}

/** Drops the client and the session it holds in memory; the next use creates a fresh one. */
export function discardCloudClient(): void {
  client?.auth.stopAutoRefresh();
  client = undefined;
}
