import { readLocal, writeLocal } from "../../base/lib";
import { Logger } from "../../base/log";
import { appVersion } from "../cloud/appVersion";
import { cloudApiBase } from "../cloud/config";

const log = new Logger("RemoteConfig");

const CACHE_KEY = "zorv_remote_config";
const FETCH_TIMEOUT_MS = 3000;

type Config = Record<string, unknown>;

const isObject = (value: unknown): value is Config => typeof value === "object" && value !== null && !Array.isArray(value);

function readCache(): Config {
  try {
    const parsed: unknown = JSON.parse(readLocal(CACHE_KEY) ?? "null");
    return isObject(parsed) ? parsed : {};
  } catch {
    return {};
  }
}

// The last good copy serves until (and unless) the fetch answers.
let config: Config = readCache();

/** Fetches the backend's overrides and keeps them for the next start; never throws. */
export async function fetchRemoteConfig(): Promise<void> {
  try {
    const version = await appVersion();
    const response = await fetch(cloudApiBase() + "/config", {
      headers: { "x-app-version": version },
      signal: AbortSignal.timeout(FETCH_TIMEOUT_MS),
    });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const body = (await response.json()) as { config?: unknown } | null;
    if (isObject(body) && isObject(body.config)) {
      config = body.config;
      writeLocal(CACHE_KEY, JSON.stringify(config));
    }
  } catch (error) {
    log.warn("Remote config unavailable, using cache or defaults", {
      error: error instanceof Error ? error.message : String(error),
    });
  }
}

/** The remote text for `key` when it holds a non-blank string, else `fallback`. */
export function remoteString(key: string, fallback: string): string {
  const value = config[key];
  return typeof value === "string" && value.trim() !== "" ? value : fallback;
}

/** The remote list for `key` when it is a non-empty list of strings, else `fallback`. */
export function remoteList(key: string, fallback: readonly string[]): readonly string[] {
  const value = config[key];
  return Array.isArray(value) && value.length > 0 && value.every((item) => typeof item === "string") ? (value as string[]) : fallback;
}
