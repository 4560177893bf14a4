// The application root in the real program: what a new user sees at start, the window toggle
// hotkey typed through the X server, the update offer against a local release server, the
// Terms of Service from the sign-in dialog, and the mock interview opened from "Before you start".
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { isViewable, mainWindow, until, xdotool } from "./desktop.mjs";
import { startApp } from "./harness.mjs";
import { fakeProvider, interviewSettings, openListeningApp, QUESTION_VERDICT } from "./listening_app.mjs";

const apps = [];
async function open(options) {
  const app = await startApp(options);
  apps.push(app);
  await app.waitFor(() => document.querySelector('[data-testid="app-root"]')?.dataset.settingsReady === "true");
  return app;
}
after(async () => {
  for (const app of apps) await app.close();
});

test("a new user starts on the chat column with the live panel closed, and the title bar opens it", async () => {
  const app = await open();
  const start = await app.run(() => ({
    row: document.querySelector('[data-testid="main-row"]').dataset.row,
    live: !!document.querySelector('[data-testid="live-workspace"]'),
    chat: !!document.querySelector('[data-testid="chat-column"]'),
  }));
  assert.deepEqual(start, { row: "chat", live: false, chat: true });
  await app.run(() => document.querySelector('[data-testid="title-live"]').click());
  await app.waitFor(() => document.querySelector('[data-testid="main-row"]').dataset.row === "live");
  // A session without answers starts at "Before you start".
  assert.equal(await app.run(() => !!document.querySelector('[data-testid="live-workspace"] [data-testid="preflight-panel"]')), true);
  await app.close();
});

test("Ctrl+Shift+B typed on the X server hides the window and shows it again", async () => {
  const app = await open();
  await app.waitFor(() => window.__ZORV__.invoke("plugin:global-shortcut|is_registered", { shortcut: "Ctrl+Shift+B" }));
  const win = await mainWindow(app);
  assert.equal(isViewable(win), true);
  xdotool("key", "--clearmodifiers", "ctrl+shift+b");
  await until(() => !isViewable(win), "the window to hide");
  xdotool("key", "--clearmodifiers", "ctrl+shift+b");
  await until(() => isViewable(win), "the window to show again");
  await app.close();
});

test("a newer release on the update server is offered in the window", async () => {
  const server = createServer((req, res) => {
    if (req.url !== "/latest.json") {
      res.statusCode = 404;
      return res.end();
    }
    res.setHeader("content-type", "application/json");
    res.end(
      JSON.stringify({
        version: "0.2.0",
        notes: "Faster answers",
        pub_date: "2026-12-01T00:00:00Z",
        platforms: { "linux-x86_64": { url: `http://127.0.0.1:${server.address().port}/zorv-ai`, signature: "x" } },
      }),
    );
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  try {
    const app = await open({ settings: { updaterEndpoint: `http://127.0.0.1:${server.address().port}/latest.json` } });
    const text = await app.waitFor(() => document.querySelector('[data-testid="update-text"]')?.textContent);
    assert.match(text, /0\.2\.0/);
    assert.equal(await app.run(() => !!document.querySelector('[data-testid="update-install"]')), true);
    await app.close();
  } finally {
    server.close();
  }
});

test("the Terms of Service open from the sign-in dialog with their text, and Escape closes them first", async () => {
  // With the default cloud provider and nobody signed in, the first-run rule opens the sign-in dialog.
  const app = await open();
  await app.waitFor(() => document.querySelector('[data-testid="signin-backdrop"]'));
  await app.run(() =>
    [...document.querySelectorAll('[data-testid="signin-backdrop"] button')]
      .find((b) => b.textContent === "Terms of Service" || b.textContent === "《服务条款》")
      .click(),
  );
  const shown = await app.waitFor(() => {
    const dialog = document.querySelector('[data-testid="legal-dialog"]');
    return dialog && { doc: dialog.dataset.doc, title: dialog.querySelector("h2").textContent, text: dialog.textContent };
  });
  assert.equal(shown.doc, "terms");
  assert.match(shown.title, /^(Terms of Service|服务条款)$/);
  assert.match(shown.text, /support@zorv\.ai/);
  assert.match(shown.text, /(14\. Changes to the terms and contact|14\. 条款变更与联系方式)/);

  xdotool("key", "Escape");
  await app.waitFor(() => !document.querySelector('[data-testid="legal-dialog"]'));
  assert.equal(await app.run(() => !!document.querySelector('[data-testid="signin-backdrop"]')), true, "the sign-in dialog stays");
  await app.close();
});

test("the mock interview opens from Before you start, after the audio test there has let go of the capture", async () => {
  const server = await fakeProvider({ transcripts: [], verdict: QUESTION_VERDICT });
  const app = await openListeningApp({ server, settings: interviewSettings() });
  try {
    await app.waitFor(() => document.querySelector('[data-testid="preflight-panel"]'));
    // The system audio test holds the native capture while it runs.
    await app.run(() => document.querySelector('[data-testid="preflight-audio-test"]').click());
    await app.waitFor(() => document.querySelector('[data-testid="preflight-audio-stop"]'));

    await app.run(() => document.querySelector('[data-testid="preflight-mock"]').click());
    const shown = await app.waitFor(() => {
      const setup = document.querySelector('[data-testid="mock-setup"]');
      return setup && {
        row: document.querySelector('[data-testid="main-row"]').dataset.row,
        heading: setup.querySelector("h2").textContent,
        preflight: !!document.querySelector('[data-testid="preflight-panel"]'),
        start: !!document.querySelector('[data-testid="mock-start"]'),
      };
    });
    assert.deepEqual(shown, { row: "mock", heading: "Mock interview", preflight: false, start: true });
    // The test was stopped before the view opened: the capture is free for the practice run.
    await app.invoke("start_capture", { options: { remote: true, self: false } });
    await app.invoke("stop_capture");

    await app.run(() => [...document.querySelectorAll('[data-testid="mock-setup"] button')].find((b) => b.textContent === "Back").click());
    await app.waitFor(() => document.querySelector('[data-testid="main-row"]').dataset.row === "live" && document.querySelector('[data-testid="preflight-panel"]'));
  } finally {
    await app.close();
    await server.close();
  }
});
