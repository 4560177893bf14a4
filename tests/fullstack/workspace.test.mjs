// The live workspace in the real program, with a fake provider that answers at fixed delays:
// from "Before you start" to a streamed answer card, the session summary after Stop, back to
// the card, and the split view that shows the question on the left and its answer on the right.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  QUESTION,
  ANSWER,
  sleep,
  fakeProvider,
  openListeningApp,
  startListening,
  stopListening,
  speak,
  play,
  waitForReading,
  QUESTION_VERDICT,
  interviewSettings,
} from "./listening_app.mjs";

const cleanups = [];
after(async () => {
  for (const fn of cleanups.reverse()) await fn();
});

const POINTS = ANSWER.split("\n").map((line) => line.replace(/^- /, ""));

/** What the window shows, read in one go. */
const screen = (app) =>
  app.run(() => {
    const q = (id, root = document) => root.querySelector(`[data-testid="${id}"]`);
    const workspace = q("live-workspace");
    const chat = q("message-list");
    return {
      width: window.innerWidth,
      layout: workspace?.dataset.layout,
      main: q("live-main")?.dataset.case,
      listening: q("live-status")?.dataset.listening === "true",
      error: q("live-error")?.textContent ?? "",
      startButton: !!q("live-toggle"),
      preflight: !!q("preflight-panel"),
      card: q("answer-card", workspace ?? document)?.textContent ?? "",
      cardStreaming: q("answer-card", workspace ?? document)?.dataset.streaming,
      counter: q("pair-counter")?.textContent ?? null,
      summary: q("session-summary")?.textContent ?? null,
      answered: q("summary-answered")?.textContent ?? null,
      workspaceText: workspace?.innerText ?? "",
      chatText: chat?.innerText ?? null,
    };
  });

const waitForScreen = (app, predicate, what) => waitForReading(app, screen, predicate, what);

const count = (text, part) => text.split(part).length - 1;
const click = (app, id) => app.run((id) => document.querySelector(`[data-testid="${id}"]`).click(), id);

test("from the preflight to the answer card, the summary after Stop, and the split view", async () => {
  const server = await fakeProvider({ transcripts: [QUESTION], verdict: QUESTION_VERDICT });
  cleanups.push(() => server.close());
  const app = await openListeningApp({
    server,
    settings: interviewSettings({ interviewLayout: "hud" }),
  });
  cleanups.push(() => app.close());

  const first = await screen(app);
  assert.equal(first.main, "preflight", "a new session starts at Before you start");
  assert.equal(first.startButton, false, "the control bar's start button is hidden while the preflight shows");

  await startListening(app);
  const started = await waitForScreen(app, (s) => s.listening || s.error, "listening to start");
  assert.equal(started.error, "");
  assert.equal(started.main, "empty");
  await sleep(1000);
  const wav = path.join(tmpdir(), `zorv-workspace-question-${process.pid}.wav`);
  speak(QUESTION, wav);
  play(wav);

  const answered = await waitForScreen(
    app,
    (s) => s.main === "answer" && POINTS.every((p) => s.card.includes(p)) && s.cardStreaming === "false",
    "the streamed answer in the card",
  );
  assert.ok(answered.card.includes(QUESTION), answered.card);
  assert.equal(answered.counter, "1 / 1");

  await stopListening(app);
  const summary = await waitForScreen(app, (s) => s.summary !== null, "the session summary");
  assert.equal(summary.listening, false);
  assert.match(summary.summary, /^Session summary/);
  assert.match(summary.answered, /^1questions$/);
  assert.equal(summary.counter, null, "no footer under the summary");

  await app.run(() => [...document.querySelectorAll("button")].find((b) => b.textContent === "See answers").click());
  const back = await waitForScreen(app, (s) => s.main === "answer", "the answer card again");
  assert.equal(back.counter, "1 / 1");
  assert.ok(POINTS.every((p) => back.card.includes(p)));

  await click(app, "layout-toggle");
  const split = await waitForScreen(app, (s) => s.layout === "split" && s.chatText !== null && s.width >= 820, "the widened split view");
  assert.equal(split.main, "records");
  assert.equal(count(split.workspaceText, QUESTION), 1, "the question once on the left");
  for (const point of POINTS) {
    assert.equal(count(split.workspaceText, point), 0, `no answer text on the left: ${point}`);
    assert.equal(count(split.chatText, point), 1, `the answer once on the right: ${point}`);
  }
});
