// Live listening end to end in the real program: a spoken question played into the default
// sink is captured, segmented, transcribed by a fake OpenAI-compatible server, committed as a
// turn, judged by the fake classifier, answered by the fake model in the chat column beside the
// split view's question list, and lands in the metrics file and the conversation record.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  QUESTION,
  ANSWER,
  answerRequests,
  classifierRequests,
  sleep,
  fakeProvider,
  openListeningApp,
  startListening,
  stopListening,
  speak,
  play,
  metricsLines,
  waitForReading,
  QUESTION_VERDICT,
  interviewSettings,
} from "./listening_app.mjs";


const cleanups = [];
after(async () => {
  for (const fn of cleanups.reverse()) await fn();
});

async function fakeGroq() {
  const server = await fakeProvider({ transcripts: [QUESTION], verdict: QUESTION_VERDICT });
  cleanups.push(() => server.close());
  return server;
}

async function openApp(server, autoAsk) {
  const app = await openListeningApp({
    server,
    settings: interviewSettings({ autoAsk, interviewLayout: "split" }),
  });
  cleanups.push(() => app.close());
  return app;
}

const view = (app) =>
  app.run(() => {
    const q = (id) => document.querySelector(`[data-testid="${id}"]`);
    return {
      listening: q("live-status")?.dataset.listening === "true",
      status: q("live-status")?.textContent ?? "",
      // The device line shows until the first answer; the status names the device throughout.
      device: q("live-status")?.title ?? "",
      error: q("live-error")?.textContent ?? "",
      reconnecting: !!q("live-reconnecting"),
      heard: q("live-heard")?.textContent ?? "",
      questions: [...document.querySelectorAll('[data-testid="turn-record"]')].map((e) => ({
        turnId: Number(e.dataset.turnId),
        status: e.dataset.status,
        text: e.textContent,
      })),
      // The chat column's answers.
      answers: [...document.querySelectorAll('[data-testid="message"][data-role="assistant"] [data-testid="answer-card"]')].map((e) => ({
        streaming: e.dataset.streaming === "true",
        text: e.textContent,
      })),
    };
  });

const waitForView = (app, predicate, what, timeout) => waitForReading(app, view, predicate, what, timeout);

let questionWav;
function spokenQuestion() {
  if (!questionWav) {
    questionWav = path.join(tmpdir(), `zorv-question-${process.pid}.wav`);
    speak(QUESTION, questionWav);
  }
  return questionWav;
}

function savedConversations(app) {
  const dir = path.join(app.dataHome, "com.zorv.ai", "sessions");
  if (!existsSync(dir)) return [];
  return readdirSync(dir).map((f) => JSON.parse(readFileSync(path.join(dir, f), "utf8")));
}

const localDay = (ms) => {
  const d = new Date(ms);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}.jsonl`;
};

async function listenAndAsk(app, server) {
  await startListening(app);
  const started = await waitForView(app, (v) => v.listening || v.error, "listening to start");
  assert.equal(started.error, "", "listening must start without an error");
  assert.match(started.device, /^remote: .*\(48000Hz, 2ch\)$/);
  await sleep(1000);
  play(spokenQuestion());
  const heard = await waitForView(
    app,
    (v) => v.questions.some((q) => q.status !== "checking"),
    "the turn to commit and be judged",
  );
  const uploads = server.requestsTo("/openai/v1/audio/transcriptions");
  assert.ok(uploads.length >= 1);
  assert.equal(uploads[0].headers.authorization, "Bearer gsk-test-key");
  assert.match(uploads[0].body, /name="file"; filename="audio\.wav"/);
  const classifier = classifierRequests(server);
  assert.equal(classifier.length, 1, "one classification, shared by prepare, speculation and commit");
  const messages = classifier[0].json().messages;
  assert.match(messages[0].content, /^你在帮面试中的候选人判断/);
  assert.match(messages[1].content, new RegExp(`<utterance>${QUESTION.replace("?", "\\?")}</utterance>$`));
  return heard;
}

test("a spoken question is transcribed, committed and answered; device switch and stream loss restart capture", async (t) => {
  const server = await fakeGroq();
  const app = await openApp(server, true);

  const heard = await listenAndAsk(app, server);
  assert.deepEqual(
    heard.questions.map((q) => [q.turnId, q.status]),
    [[1, "answered"]],
  );

  // The answer streams into the chat column; one request, whether the speculation started in
  // the pause was revealed or the question was sent at the commit. Its card shows each point.
  const points = ANSWER.split("\n").map((line) => line.replace(/^- /, ""));
  const shows = (a) => points.every((p) => a.text.includes(p));
  const answered = await waitForView(app, (v) => v.answers.some((a) => shows(a) && !a.streaming), "the streamed answer");
  assert.deepEqual(
    answered.answers.map((a) => ({ ...a, text: shows(a) })),
    [{ streaming: false, text: true }],
  );
  const answers = answerRequests(server);
  assert.equal(answers.length, 1);
  assert.equal(answers[0].headers.authorization, "Bearer gsk-test-key");
  const asked = answers[0].json();
  assert.equal(asked.model, "qwen/qwen3.8-27b");
  assert.equal(asked.stream, true);
  assert.equal(asked.messages.at(-1).role, "user");
  assert.ok(asked.messages.at(-1).content.includes(QUESTION), asked.messages.at(-1).content);

  // The answered turn's metrics line is written as soon as its answer is done.
  const answeredLines = await waitFor(() => (metricsLines(app).length ? metricsLines(app) : null), "the metrics line");
  assert.equal(answeredLines.length, 1);
  assert.equal(answeredLines[0].record.outcome, "answered");
  assert.ok(answeredLines[0].record.t4 <= answeredLines[0].record.t5, JSON.stringify(answeredLines[0].record));
  assert.ok(answeredLines[0].record.t5 <= answeredLines[0].record.t6, JSON.stringify(answeredLines[0].record));
  t.diagnostic(`speculative answer revealed: ${answeredLines[0].record.speculationUsed}`);

  // A new default sink: the device watch notices within 3 s and capture restarts on it.
  await app.run(() => {
    window.__audioErrors = [];
    return window.__ZORV__.listen("audio:error", (e) => window.__audioErrors.push(e.payload.message)).then(() => true);
  });
  execFileSync("pactl", ["set-default-sink", "speakers_alt"]);
  const switched = await waitForView(app, (v) => /\(44100Hz, 2ch\)/.test(v.device) && !v.reconnecting, "capture on speakers_alt", 8000);
  assert.equal(switched.listening, true);
  assert.equal(switched.error, "");

  // The sink being captured disappears: capture comes back on the remaining default sink.
  const modules = execFileSync("pactl", ["list", "short", "modules"]).toString();
  const altModule = modules.split("\n").find((l) => /module-null-sink\s+sink_name=speakers_alt\b/.test(l))?.split("\t")[0];
  assert.ok(altModule, "the test session has a speakers_alt module");
  execFileSync("pactl", ["unload-module", altModule]);
  // Later tests of the session find the second output again.
  cleanups.push(() => {
    execFileSync("pactl", ["load-module", "module-null-sink", "sink_name=speakers_alt", "rate=44100", "channels=2",
      "sink_properties=device.description=Test_Headphones"]);
    execFileSync("pactl", ["set-default-sink", "speakers"]);
  });
  const restored = await waitForView(app, (v) => /\(48000Hz, 2ch\)/.test(v.device) && !v.reconnecting, "capture back on speakers", 15000);
  assert.equal(restored.listening, true);
  // Removing the sink kills its stream: the "音频流错误" event is what starts the reconnect here
  // (the device watch would only notice on its next tick, and skips while a reconnect runs).
  const streamErrors = await app.run(() => window.__audioErrors.filter((m) => m.startsWith("音频流错误")));
  assert.ok(streamErrors.length >= 1, "removing the captured sink reports a stream error");
  t.diagnostic(`stream error on sink removal: ${streamErrors[0]}`);

  // Stopping writes the answered turn's line no second time.
  await stopListening(app);
  await waitForView(app, (v) => !v.listening, "listening to stop");
  const lines = metricsLines(app);
  assert.equal(lines.length, 1);
  const { file, record } = lines[0];
  assert.equal(file, localDay(record.t4));
  assert.equal(record.turnId, 1);
  assert.equal(record.text, QUESTION);
  assert.equal(record.outcome, "answered");
  assert.equal(record.classifier, "llm");
  assert.equal(record.commitReason, "silence");
  assert.ok(record.t0 <= record.t1 && record.t1 <= record.t2 && record.t2 <= record.t4, JSON.stringify(record));

  const saved = await waitFor(() => savedConversations(app).find((c) => c.questionLog?.length), "the saved conversation");
  assert.match(saved.id, /^conv-\d+$/);
  assert.equal(saved.mode, "interview");
  assert.deepEqual(
    saved.transcript.map((e) => [e.source, e.text]),
    [["remote", QUESTION]],
  );
  assert.deepEqual(saved.questionLog.map((e) => [e.turnId, e.question, e.ignored]), [[1, QUESTION, false]]);
  const withAnswer = await waitFor(
    () => savedConversations(app).find((c) => c.messages.some((m) => m.role === "assistant" && m.content === ANSWER)),
    "the saved answer",
  );
  assert.deepEqual(withAnswer.messages.map((m) => [m.role, m.content]), [["user", QUESTION], ["assistant", ANSWER]]);
});

test("with automatic answering off the question waits for the user and its line is written at once", async () => {
  const server = await fakeGroq();
  const app = await openApp(server, false);

  const heard = await listenAndAsk(app, server);
  assert.deepEqual(
    heard.questions.map((q) => [q.turnId, q.status]),
    [[1, "pending"]],
  );
  const lines = await waitFor(() => (metricsLines(app).length ? metricsLines(app) : null), "the metrics line");
  assert.equal(lines.length, 1);
  assert.equal(lines[0].record.outcome, "not-asked");
  assert.equal(lines[0].record.question, QUESTION);
  assert.equal(answerRequests(server).length, 0, "no answer is requested, not even a speculative one");
  assert.deepEqual((await view(app)).answers, []);
  await stopListening(app);
  await waitForView(app, (v) => !v.listening, "listening to stop");
  assert.equal(metricsLines(app).length, 1, "stopping writes nothing twice");
});

async function waitFor(fn, what, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = fn();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}
