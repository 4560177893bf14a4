import { projectUrl, publishableKey } from "./config";

export interface SessionTokens {
  access_token: string;
  refresh_token: string;
}

/** A failed token request, with what the backend said about it. */
export class RefreshError extends Error {
  readonly status: number | undefined;
  readonly code: string | undefined;
  constructor(message: string, status?: number, code?: string) {
    super(message);
    this.name = "RefreshError";
    this.status = status;
    this.code = code;
  }
}

const REFRESH_TIMEOUT_MS = 10_000;
const text = (v: unknown): string | undefined => (typeof v === "string" ? v : undefined);

/**
 * Exchanges a refresh token for new tokens directly (not through the auth client, which would
 * drop the saved session on the first failure; the restore decides what a failure means).
 */
export async function refreshSessionToken(refreshToken: string, cancel?: AbortSignal): Promise<SessionTokens> {
  const signals = [AbortSignal.timeout(REFRESH_TIMEOUT_MS), ...(cancel ? [cancel] : [])];
  const response = await fetch(projectUrl() + "/auth/v1/token?grant_type=refresh_token", {
    method: "POST",
    headers: { apikey: publishableKey(), "Content-Type": "application/json" },
    body: JSON.stringify({ refresh_token: refreshToken }),
    signal: AbortSignal.any(signals),
  });
  let body: Record<string, unknown> = {};
  try {
    const parsed: unknown = await response.json();
    if (parsed && typeof parsed === "object") body = parsed as Record<string, unknown>;
  } catch {
    body = {};
  }
  if (response.ok) {
    const access = text(body.access_token);
    const refresh = text(body.refresh_token);
    if (!access || !refresh) throw new RefreshError("Unexpected token response", response.status);
    return { access_token: access, refresh_token: refresh };
  }
  const code = text(body.error_code) ?? text(body.code);
  const message = text(body.msg) ?? text(body.message) ?? text(body.error_description) ?? `HTTP ${response.status}`;
  throw new RefreshError(message, response.status, code);
}
