import { fetchWithRetry } from "./fetchWithRetry";
import { providerStatusError } from "./errors";
import { keyProvider } from "./tables";

/** Checks a key with the service's cheap listing request; fails with the user-facing text. */
export async function testProviderKey(id: string, key: string, signal?: AbortSignal): Promise<void> {
  const service = keyProvider(id);
  if (!service) throw new Error(`Unknown key provider: ${id}`);
  const headers: Record<string, string> = service.auth === "goog" ? { "x-goog-api-key": key } : { Authorization: `Bearer ${key}` };
  const response = await fetchWithRetry(() => fetch(service.testURL, { headers, signal }), signal, false);
  if (!response.ok) throw await providerStatusError(response, service.label);
  await response.body?.cancel().catch(() => {});
}
