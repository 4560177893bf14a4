// The real program set up for live listening against a fake Groq, shared by the listening
// test and the benchmarks of bench/.
//
// The program's deployment settings point the Groq provider at the fake server; the page's
// settings ("settings.json" in the data folder, key "settings") choose Groq for transcription
// and chat; the Groq key goes into the credential store through set_secret, after which the page
// is reloaded so the settings module reads it.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { startApp, newProfile } from "./harness.mjs";
import { startFakeServer, sendJson, sendSse } from "../../ui/tests/fakes/httpServer.mjs";
import { openLivePanel as openLivePanelInPage } from "../../ui/tests/screens.mjs";

export const QUESTION = "What is your greatest strength?";
const GROQ_KEY = "gsk-test-key";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The start of the interview classifier's system prompt, which tells its requests from answers. */
export const CLASSIFIER_PROMPT = /^你在帮面试中的候选人判断/;
export const ANSWER = "- I learn fast\n- I own outcomes";

/** The classifier's verdict that QUESTION is a complete question to answer. */
export const QUESTION_VERDICT = {
  is_question: true,
  complete: true,
  type: "behavioral",
  question: QUESTION,
  topic: "strengths",
  language: "en",
};

/** The page's settings for an English interview answered through Groq, with `over` on top. */
export const interviewSettings = (over = {}) => ({
  provider: "groq",
  model: "qwen/qwen3.8-27b",
  mode: "interview",
  whisperProvider: "groq",
  whisperLanguage: "en",
  autoAsk: true,
  recordSelf: false,
  language: "en",
  ...over,
});

const isClassifierRequest = (req) => CLASSIFIER_PROMPT.test(req.json().messages?.[0]?.content ?? "");

/** The chat completions of `server` that are answers (not classifications). */
export const answerRequests = (server) =>
  server.requestsTo("/openai/v1/chat/completions").filter((req) => !isClassifierRequest(req));

/** The chat completions of `server` that are classifications. */
export const classifierRequests = (server) => server.requestsTo("/openai/v1/chat/completions").filter(isClassifierRequest);

/**
 * A fake Groq. `transcripts` answers the transcription uploads: an array read one entry per
 * received segment ("" once it runs out), or a function of the segment's index. A chat
 * completion whose system prompt is the classifier's streams `verdict` as its JSON answer; any
 * other is an answer and streams `answer` line by line (a text, or a function of the answer
 * request's index). `latency` sets how long each reply takes
 * (milliseconds): `transcriptionMs`, `classifierMs`, and for answers `firstTokenMs` to the first
 * line and `pieceMs` between lines.
 */
export async function fakeProvider({ transcripts, verdict, answer = ANSWER, latency = {} }) {
  const { transcriptionMs = 0, classifierMs = 0, firstTokenMs = 100, pieceMs = 100 } = latency;
  const transcriptFor = typeof transcripts === "function" ? transcripts : (i) => transcripts[i] ?? "";
  const answerFor = typeof answer === "function" ? answer : () => answer;
  const server = await startFakeServer();
  let segments = 0;
  let answers = 0;
  server.on("POST", "/openai/v1/audio/transcriptions", async (req, res) => {
    const text = transcriptFor(segments);
    segments += 1;
    await sleep(transcriptionMs);
    sendJson(res, 200, { text });
  });
  server.on("POST", "/openai/v1/chat/completions", async (req, res) => {
    const classifier = isClassifierRequest(req);
    const pieces = classifier ? [JSON.stringify(verdict)] : answerFor(answers++).split(/(?<=\n)/);
    // sendSse waits `delayMs` before every event, the first one included.
    const delayMs = classifier ? 0 : pieceMs;
    await sleep(classifier ? classifierMs : Math.max(0, firstTokenMs - delayMs));
    return sendSse(
      res,
      [
        ...pieces.map((content) => ({ choices: [{ index: 0, delta: { content }, finish_reason: null }] })),
        { choices: [{ index: 0, delta: {}, finish_reason: "stop" }] },
        "[DONE]",
      ],
      { delayMs },
    );
  });
  return server;
}

/** Starts the program (on a new profile unless given) with the page's `settings`, its live panel open and ready to start listening. */
export async function openListeningApp({ server, settings, profile = newProfile() }) {
  const dataDir = path.join(profile, "data", "com.zorv.ai");
  mkdirSync(dataDir, { recursive: true });
  writeFileSync(path.join(dataDir, "settings.json"), JSON.stringify({ migratedFromV0: true, settings }));
  const app = await startApp({ profile, settings: { providers: { groq: server.url } } });
  try {
    await app.invoke("set_secret", { name: "groq", value: GROQ_KEY });
    await app.run(() => {
      setTimeout(() => location.reload(), 0);
      return true;
    });
    await sleep(300);
    await openLivePanel(app);
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

/** Opens the live panel from the title bar unless it is open already. */
export const openLivePanel = (app) => app.waitFor(openLivePanelInPage);

/**
 * Starts listening from the workspace: from the "Before you start" panel when it shows, else with
 * the control bar's start button. Waits until the page is ready to start: a press before the
 * settings (and so the key) have loaded does nothing.
 */
export async function startListening(app) {
  await app.waitFor(() => {
    if (document.querySelector('[data-testid="app-root"]')?.dataset.settingsReady !== "true") return false;
    const button = document.querySelector('[data-testid="preflight-start"]') ?? document.querySelector('[data-testid="live-toggle"]');
    if (!button || button.disabled) return false;
    button.click();
    return true;
  });
}

/** Stops listening with the control bar's button. */
export const stopListening = (app) =>
  app.run(() => document.querySelector('[data-testid="live-toggle"]').click());

/** The workspace's status says listening runs. */
export const isListening = (app) =>
  app.run(() => document.querySelector('[data-testid="live-status"]')?.dataset.listening === "true");

/**
 * Reads the page with `read(app)` until `predicate` holds for what it read, and returns that;
 * the error names `what` and the last reading.
 */
export async function waitForReading(app, read, predicate, what, timeout = 20000) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await read(app);
    if (predicate(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last reading: ${JSON.stringify(last)}`);
}

/** Writes `text` spoken by espeak-ng to the WAV file `file`. */
export const speak = (text, file) => execFileSync("espeak-ng", ["-v", "en-us", "-s", "160", "-w", file, text]);

/** Plays a sound file into the default sink, which is what listening captures. */
export const play = (file) => execFileSync("paplay", ["--device=speakers", file]);

/** Every metrics line written so far, with the name of its day file. */
export function metricsLines(app) {
  const dir = path.join(app.dataHome, "com.zorv.ai", "metrics");
  if (!existsSync(dir)) return [];
  return readdirSync(dir).flatMap((f) =>
    readFileSync(path.join(dir, f), "utf8")
      .split("\n")
      .filter(Boolean)
      .map((line) => ({ file: f, record: JSON.parse(line) })),
  );
}
