import { deploymentSettings } from "../../base/native";

/** Hosted backend project URL, without a trailing slash. */
export function projectUrl(): string {
  return deploymentSettings().backendUrl.replace(/\/+$/, "");
}

export function publishableKey(): string {
  return deploymentSettings().backendPublishableKey;
}

export function supportEmail(): string {
  return deploymentSettings().supportEmail;
}

/** Base of the backend's "zorv-api" edge function. */
export function cloudApiBase(): string {
  return projectUrl() + "/functions/v1/zorv-api";
}

export const REQUEST_TIMEOUT_MS = 15_000;

/** fetch with the backend's default time limit unless the caller brings its own cancellation. */
export const timedFetch: typeof fetch = (input, init) => {
  if (init?.signal) return fetch(input, init);
  return fetch(input, { ...init, signal: AbortSignal.timeout(REQUEST_TIMEOUT_MS) });
};
