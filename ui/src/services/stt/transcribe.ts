import { QuotaExhaustedError, cloudErrorText } from "../cloud";
import { Logger } from "../../base/log";
import type { SttProviderId } from "../providers";
import { cleanTranscription } from "./clean";
import { SttModels, sttEndpoint } from "./endpoints";
import { failedStatusText, invalidKeyText, networkFailureText, rateLimitedText, unreadableReplyText } from "./messages";
import { currentGlossaries, sttPrompt, type Glossaries } from "./prompt";
import { isReliablePiece, type VerbosePiece } from "./reliability";

export interface TranscribeOptions {
  provider: SttProviderId;
  apiKey: string;
  language: "zh" | "en" | "auto";
  hotwords?: readonly string[];
  /** Ask for per-piece scores and drop unreliable pieces (the user's own microphone). */
  strict?: boolean;
  signal?: AbortSignal;
}

export const ATTEMPT_TIMEOUT_MS = 12_000;
export const MAX_RETRY_AFTER_MS = 5000;
export const OFFLINE_WAIT_MS = 8000;

interface LogLike {
  debug(message: string, data?: unknown): void;
  warn(message: string, data?: unknown): void;
}

export interface TranscriberDeps {
  fetch: typeof fetch;
  endpoint: (provider: SttProviderId) => string;
  glossaries: () => Glossaries;
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
  isOnline: () => boolean;
  /** Resolves when the browser is back online, after at most `ms`, or rejects when `signal` aborts. */
  waitOnline: (ms: number, signal?: AbortSignal) => Promise<void>;
  log: LogLike;
}

const aborted = (signal: AbortSignal) => signal.reason ?? new DOMException("The operation was aborted.", "AbortError");

/** An abortable, time-limited window over one attempt: the request and then its body. */
class AttemptWindow {
  readonly controller = new AbortController();
  timedOut = false;
  private timer: unknown = null;
  private readonly forward = () => this.controller.abort(aborted(this.outer!));

  constructor(
    private readonly deps: TranscriberDeps,
    private readonly outer?: AbortSignal,
  ) {
    if (outer?.aborted) this.controller.abort(aborted(outer));
    else outer?.addEventListener("abort", this.forward, { once: true });
  }

  /** Runs `work` with a fresh time limit; a late result aborts the request. */
  async limit<T>(work: () => Promise<T>): Promise<T> {
    this.timer = this.deps.setTimeout(() => {
      this.timedOut = true;
      this.controller.abort(new DOMException("Transcription timed out", "TimeoutError"));
    }, ATTEMPT_TIMEOUT_MS);
    // Race the abort too: a body stream is not always tied to the request's signal.
    let onAbort = () => {};
    const abortedWork = new Promise<never>((_, reject) => {
      onAbort = () => reject(this.controller.signal.reason);
      if (this.controller.signal.aborted) onAbort();
      else this.controller.signal.addEventListener("abort", onAbort, { once: true });
    });
    try {
      return await Promise.race([work(), abortedWork]);
    } finally {
      this.deps.clearTimeout(this.timer);
      this.controller.signal.removeEventListener("abort", onAbort);
    }
  }

  close(): void {
    this.outer?.removeEventListener("abort", this.forward);
  }
}

function decodeBase64(b64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(b64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function buildForm(wavB64: string, options: TranscribeOptions, glossaries: Glossaries): FormData {
  const form = new FormData();
  form.append("file", new Blob([decodeBase64(wavB64)], { type: "audio/wav" }), "audio.wav");
  form.append("model", SttModels[options.provider]);
  form.append("response_format", options.strict ? "verbose_json" : "json");
  form.append("temperature", "0");
  if (options.language === "en") form.append("language", "en");
  if (!options.strict) {
    const prompt = sttPrompt(options.language, options.hotwords ?? [], glossaries);
    if (prompt) form.append("prompt", prompt);
  }
  return form;
}

function retryAfterMs(response: Response): number {
  const seconds = Number(response.headers.get("retry-after"));
  return Number.isFinite(seconds) && seconds > 0 ? seconds * 1000 : 1000;
}

function parseJson(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) };
  } catch {
    return { ok: false };
  }
}

/** Builds `transcribeSegment` over the given platform; the app uses the default instance below. */
export function createTranscriber(deps: TranscriberDeps) {
  const sleep = (ms: number, signal?: AbortSignal) =>
    new Promise<void>((resolve, reject) => {
      if (signal?.aborted) return reject(aborted(signal));
      const onAbort = () => {
        deps.clearTimeout(timer);
        reject(aborted(signal!));
      };
      const timer = deps.setTimeout(() => {
        signal?.removeEventListener("abort", onAbort);
        resolve();
      }, ms);
      signal?.addEventListener("abort", onAbort, { once: true });
    });

  /** Sends until a response is final; its window stays open for reading the body. */
  async function send(url: string, options: TranscribeOptions, form: FormData): Promise<[Response, AttemptWindow]> {
    const { signal } = options;
    for (let attempt = 1; attempt <= 2; attempt++) {
      const attemptWindow = new AttemptWindow(deps, signal);
      let response: Response;
      try {
        response = await attemptWindow.limit(() =>
          deps.fetch(url, {
            method: "POST",
            headers: { Authorization: "Bearer " + options.apiKey },
            body: form,
            signal: attemptWindow.controller.signal,
          }),
        );
      } catch (error) {
        attemptWindow.close();
        if (signal?.aborted) throw aborted(signal);
        if (attempt === 2) throw new Error(networkFailureText());
        if (!deps.isOnline()) await deps.waitOnline(OFFLINE_WAIT_MS, signal);
        deps.log.warn("Transcription request failed, retrying", { attempt, error: String(error) });
        continue;
      }
      const last = attempt === 2;
      if (response.status === 429 && !last) {
        const wait = retryAfterMs(response);
        if (wait > MAX_RETRY_AFTER_MS) return [response, attemptWindow];
        attemptWindow.controller.abort();
        attemptWindow.close();
        await sleep(wait, signal);
        continue;
      }
      if (response.status < 500 || last) return [response, attemptWindow];
      deps.log.warn("Transcription request failed, retrying", { attempt, status: response.status });
      attemptWindow.controller.abort();
      attemptWindow.close();
    }
    throw new Error(networkFailureText());
  }

  async function readBody(response: Response, attemptWindow: AttemptWindow, signal?: AbortSignal): Promise<string> {
    try {
      return await attemptWindow.limit(() => response.text());
    } catch (error) {
      if (signal?.aborted) throw aborted(signal);
      if (attemptWindow.timedOut) throw new Error(networkFailureText());
      throw error;
    }
  }

  async function failure(response: Response, attemptWindow: AttemptWindow, provider: SttProviderId, signal?: AbortSignal) {
    let body: unknown = null;
    try {
      const parsed = parseJson(await readBody(response, attemptWindow, signal));
      if (parsed.ok) body = parsed.value;
    } catch (error) {
      if (signal?.aborted) throw error;
    }
    if (provider === "zorv") {
      const text = cloudErrorText(body);
      if (response.status === 402) return new QuotaExhaustedError(text);
      if (text) return new Error(text);
    }
    if (response.status === 401) return new Error(invalidKeyText());
    if (response.status === 429) return new Error(rateLimitedText());
    const message = (body as { error?: { message?: unknown } } | null)?.error?.message;
    return new Error(failedStatusText(response.status, typeof message === "string" ? message : ""));
  }

  /** One segment's cleaned transcript (possibly empty); failures carry the user's text. */
  return async function transcribeSegment(wavB64: string, options: TranscribeOptions): Promise<string> {
    const form = buildForm(wavB64, options, deps.glossaries());
    const [response, attemptWindow] = await send(deps.endpoint(options.provider), options, form);
    try {
      if (!response.ok) throw await failure(response, attemptWindow, options.provider, options.signal);
      const parsed = parseJson(await readBody(response, attemptWindow, options.signal));
      if (!parsed.ok) throw new Error(unreadableReplyText());
      const body = (parsed.value ?? {}) as { text?: unknown; segments?: unknown };

      if (options.strict && Array.isArray(body.segments)) {
        const pieces = body.segments as VerbosePiece[];
        const kept = pieces.filter(isReliablePiece);
        const text = kept.map((p) => (typeof p.text === "string" ? p.text.trim() : "")).join(" ");
        if (kept.length < pieces.length) {
          deps.log.debug("Dropped unreliable segments", { dropped: pieces.length - kept.length, text });
        }
        return cleanTranscription(text, deps.log);
      }
      return cleanTranscription(typeof body.text === "string" ? body.text : "", deps.log);
    } finally {
      attemptWindow.close();
    }
  };
}

function waitOnline(ms: number, signal?: AbortSignal): Promise<void> {
  return new Promise<void>((resolve, reject) => {
    if (signal?.aborted) return reject(aborted(signal));
    const done = () => {
      clearTimeout(timer);
      window.removeEventListener("online", done);
      signal?.removeEventListener("abort", onAbort);
      resolve();
    };
    const onAbort = () => {
      clearTimeout(timer);
      window.removeEventListener("online", done);
      reject(aborted(signal!));
    };
    const timer = setTimeout(done, ms);
    window.addEventListener("online", done, { once: true });
    signal?.addEventListener("abort", onAbort, { once: true });
  });
}

let defaultTranscriber: ReturnType<typeof createTranscriber> | null = null;

/** Transcribes one base64 WAV segment of the audio pipeline. */
export function transcribeSegment(wavB64: string, options: TranscribeOptions): Promise<string> {
  defaultTranscriber ??= createTranscriber({
    fetch: (input, init) => fetch(input, init),
    endpoint: sttEndpoint,
    glossaries: currentGlossaries,
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
    isOnline: () => navigator.onLine,
    waitOnline,
    log: new Logger("STT"),
  });
  return defaultTranscriber(wavB64, options);
}
