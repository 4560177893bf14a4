// The undecorated main window as a person handles it through the X server: resizing it by its
// edges and corners, and the page's questions (quitting while listening among them) asked in a
// modal dialog of the window rather than one titled with the page's address.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { alive, startApp, newProfile } from "./harness.mjs";
import { fakeProvider, openListeningApp, startListening } from "./listening_app.mjs";
import {
  activeWindow, geometry, mainWindow, managedWindowsOf, moveTo, property, sleep, until, windowName, xdotool,
} from "./desktop.mjs";

async function open(t, options) {
  const app = await startApp(options);
  t.after(() => app.close());
  return app;
}

/** Presses the left button at `from`, drags by `by` and lets go, as a hand on a mouse would. */
async function drag(from, by) {
  moveTo(from);
  xdotool("mousedown", 1);
  await sleep(100);
  xdotool("mousemove", "--sync", from.x + by.x, from.y + by.y);
  await sleep(100);
  xdotool("mouseup", 1);
}

test("dragging the window's edges and corners resizes it, and the new size is remembered", async (t) => {
  const profile = newProfile();
  const app = await open(t, { profile });
  const main = await mainWindow(app);
  await app.waitFor(() => document.querySelector('[data-testid="title-bar"]'));
  const start = geometry(main);
  assert.deepEqual([start.width, start.height], [400, 500]);

  // A press inside the page is the page's: nothing is resized.
  await drag({ x: start.x + 200, y: start.y + 250 }, { x: 60, y: 60 });
  await sleep(300);
  assert.deepEqual(geometry(main), start);

  const cases = [
    // where the drag starts, how far it goes, what the window's outer rectangle becomes
    ["bottom-right corner", (g) => ({ x: g.x + g.width - 2, y: g.y + g.height - 2 }), { x: 120, y: 80 },
      (g) => ({ ...g, width: g.width + 120, height: g.height + 80 })],
    ["left edge", (g) => ({ x: g.x + 1, y: g.y + Math.floor(g.height / 2) }), { x: -60, y: 0 },
      (g) => ({ ...g, x: g.x - 60, width: g.width + 60 })],
    // The top edge runs along the page's title bar, whose presses otherwise move the window.
    ["top edge", (g) => ({ x: g.x + Math.floor(g.width / 2), y: g.y + 1 }), { x: 0, y: -50 },
      (g) => ({ ...g, y: g.y - 50, height: g.height + 50 })],
  ];
  for (const [where, from, by, expected] of cases) {
    const before = geometry(main);
    await drag(from(before), by);
    const want = expected(before);
    await until(() => JSON.stringify(geometry(main)) === JSON.stringify(want), `a resize by the ${where} to ${JSON.stringify(want)}, got ${JSON.stringify(geometry(main))}`, 3000);
  }
  const final = geometry(main);
  const scale = await app.invoke("plugin:window|scale_factor", { label: "main" });
  assert.deepEqual(await app.invoke("plugin:window|inner_size", { label: "main" }), {
    width: final.width * scale,
    height: final.height * scale,
  });

  await app.close();
  const state = JSON.parse(readFileSync(path.join(app.configHome, "com.zorv.ai", ".window-state.json"), "utf8"));
  assert.deepEqual([state.main.width, state.main.height], [final.width, final.height]);
});

/**
 * Opens `question` in the page without waiting for it: the page's script stops there until the
 * dialog is answered; its answer lands in window.__answer ("returned" for an alert).
 */
async function ask(app, question) {
  await app.run(`() => {
    window.__answer = "pending";
    setTimeout(() => {
      const answer = (${question})();
      window.__answer = answer === undefined ? "returned" : answer;
    }, 0);
  }`);
}

/** The dialog window of `app` that is not its main window, once it is mapped and focused. */
async function dialogOf(app, main) {
  const dialog = await until(() => managedWindowsOf(app.pid).find((w) => w !== main), "the page's dialog");
  await until(() => activeWindow() === dialog, "the dialog to have the keyboard");
  return dialog;
}

test("the page's alert, confirm and prompt are modal dialogs of the window, titled like it", async (t) => {
  const app = await open(t);
  const main = await mainWindow(app);
  await app.waitFor(() => document.querySelector('[data-testid="title-bar"]'));
  const cases = [
    // question, what the person types, what the page's script gets
    [() => window.confirm("正在收听，确定要退出吗？"), ["Return"], true],
    [() => window.confirm("Still listening. Quit anyway?"), ["Escape"], false],
    [() => window.alert("Saved"), ["Return"], "returned"],
    [() => window.prompt("Name?", "Bob"), ["Return"], "Bob"],
    // The suggested text starts selected, so typing replaces it, as in browsers.
    [() => window.prompt("Name?", "Bob"), ["type:Ada", "Return"], "Ada"],
    [() => window.prompt("Name?", "Bob"), ["Escape"], null],
  ];
  for (const [question, keys, expected] of cases) {
    await ask(app, question);
    const dialog = await dialogOf(app, main);
    assert.equal(windowName(dialog), "Zorv AI");
    assert.match(property(dialog, "WM_TRANSIENT_FOR"), new RegExp(`0x0*${main.toString(16)}\\b`));
    assert.match(property(dialog, "_NET_WM_STATE"), /_NET_WM_STATE_MODAL/);
    assert.match(property(dialog, "_NET_WM_STATE"), /_NET_WM_STATE_ABOVE/);
    for (const key of keys) {
      if (key.startsWith("type:")) xdotool("type", key.slice(5));
      else xdotool("key", key);
    }
    await until(() => !managedWindowsOf(app.pid).includes(dialog), "the dialog to close");
    assert.deepEqual(await app.run(() => window.__answer), expected, String(question));
  }

  // A discreet window title is the dialog's title too.
  await app.invoke("plugin:window|set_title", { label: "main", value: "Zorv" });
  await ask(app, () => window.confirm("?"));
  assert.equal(windowName(await dialogOf(app, main)), "Zorv");
  xdotool("key", "Return");
});

test("quitting while listening asks in that dialog: Cancel keeps listening, OK ends the program", async (t) => {
  const server = await fakeProvider({ transcripts: [], verdict: { isQuestion: false } });
  t.after(() => server.close());
  const app = await openListeningApp({
    server,
    settings: { provider: "groq", whisperProvider: "groq", mode: "interview", recordSelf: false, language: "en" },
  });
  t.after(() => app.close());
  const main = await mainWindow(app);
  await startListening(app);
  await app.waitFor(() => document.querySelector('[data-testid="live-status"]')?.dataset.listening === "true");
  const pressQuit = () => app.run(() => document.querySelector('[aria-label="Quit"]').click());

  await pressQuit();
  let dialog = await dialogOf(app, main);
  assert.equal(windowName(dialog), "Zorv AI");
  xdotool("key", "Escape");
  await until(() => !managedWindowsOf(app.pid).includes(dialog), "the dialog to close");
  assert.equal(await app.run(() => document.querySelector('[data-testid="live-status"]').dataset.listening), "true");
  assert.ok(alive(app.pid));

  await pressQuit();
  dialog = await dialogOf(app, main);
  xdotool("key", "Return");
  await until(() => !alive(app.pid), "the program to end");
});
