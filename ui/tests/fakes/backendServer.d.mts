import type { RecordedRequest } from "./openaiServer.mjs";
export interface BackendFault {
  status?: number;
  body?: unknown;
  /** Close the connection without an answer (a network failure). */
  drop?: boolean;
}
export type BackendRoute =
  "otp" | "verify" | "refresh" | "user" | "logout" | "me" | "config" | "consent" | "feedback" | "delete" | "health" | "stats";
export interface FakeBackend {
  url: string;
  code: string;
  requests: (RecordedRequest & { path: string })[];
  consents: { email: string; termsVersion: string }[];
  feedback: { email: string; message: string; version: string | undefined }[];
  otpSent: string[];
  deleted: string[];
  config: Record<string, unknown>;
  balanceMs: number;
  admins: Set<string>;
  fail(route: BackendRoute, ...faults: BackendFault[]): void;
  issueRefreshToken(email: string): string;
  isRefreshTokenValid(token: string): boolean;
  userId(email: string): string | undefined;
  close(): Promise<void>;
}
export function startBackendServer(options?: { code?: string; accessTtlSeconds?: number; balanceMs?: number }): Promise<FakeBackend>;
