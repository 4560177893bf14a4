// System-wide hotkeys in the real program under Xvfb: the page registers them through the bridge
// with a channel, xdotool types them while the page has no say in it, and a hotkey another
// program holds (here: a second instance of the program) is refused.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { startApp } from "./harness.mjs";

const apps = [];
async function open() {
  const app = await startApp();
  apps.push(app);
  return app;
}
after(async () => {
  for (const app of apps) await app.close();
});

// Registers `shortcut` from the page; its channel messages collect in window.__hotkeyLog.
function register(app, shortcut) {
  return app.run(async (s) => {
    window.__hotkeyLog ??= [];
    const id = window.__ZORV__.registerChannel((m) => window.__hotkeyLog.push(`${m.shortcut} ${m.state}`));
    await window.__ZORV__.invoke("plugin:global-shortcut|register", { shortcuts: [s], handler: `__CHANNEL__:${id}` });
    return id;
  }, shortcut);
}

const press = (keys) => execFileSync("xdotool", ["key", "--clearmodifiers", keys]);
const hotkeyLog = (app) => app.run(() => window.__hotkeyLog ?? []);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The page itself holds Ctrl+Shift+B (show or hide the window) from the start; these tests use keys it leaves free.
test("a registered hotkey reaches the page's channel once per press, until it is unregistered", async () => {
  const app = await open();
  assert.equal(await app.invoke("plugin:global-shortcut|is_registered", { shortcut: "Ctrl+Shift+Y" }), false);
  await register(app, "Ctrl+Shift+Y");
  assert.equal(await app.invoke("plugin:global-shortcut|is_registered", { shortcut: "Ctrl+Shift+Y" }), true);
  await assert.rejects(register(app, "Ctrl+Shift+Y"), { message: 'Hotkey "Ctrl+Shift+Y" is already registered' });

  press("ctrl+shift+y");
  await app.waitFor(() => (window.__hotkeyLog ?? []).length >= 2);
  press("ctrl+shift+y");
  await app.waitFor(() => (window.__hotkeyLog ?? []).length >= 4);
  press("ctrl+y"); // not the hotkey
  await sleep(300);
  assert.deepEqual(await hotkeyLog(app), [
    "Ctrl+Shift+Y Pressed",
    "Ctrl+Shift+Y Released",
    "Ctrl+Shift+Y Pressed",
    "Ctrl+Shift+Y Released",
  ]);

  assert.equal(await app.invoke("plugin:global-shortcut|unregister", { shortcuts: ["Ctrl+Shift+Y"] }), null);
  press("ctrl+shift+y");
  await sleep(300);
  assert.equal((await hotkeyLog(app)).length, 4);
  await assert.rejects(app.invoke("plugin:global-shortcut|register", { shortcuts: ["Ctrl+Shift+Banana"], handler: "__CHANNEL__:1" }), {
    message: 'Couldn\'t recognize "Banana" as a valid key for hotkey "Ctrl+Shift+Banana"',
  });
  await app.close();
});

test("a hotkey another program holds is refused and the others still work", async () => {
  const holder = await open();
  await register(holder, "Ctrl+Shift+G");
  const app = await open();
  await assert.rejects(register(app, "Ctrl+Shift+G"), {
    message: 'Failed to register hotkey "Ctrl+Shift+G": another program holds this hotkey',
  });
  assert.equal(await app.invoke("plugin:global-shortcut|is_registered", { shortcut: "Ctrl+Shift+G" }), false);
  await register(app, "Ctrl+Shift+1");

  press("ctrl+shift+1");
  press("ctrl+shift+g");
  await app.waitFor(() => (window.__hotkeyLog ?? []).length >= 2);
  await holder.waitFor(() => (window.__hotkeyLog ?? []).length >= 2);
  assert.deepEqual(await hotkeyLog(app), ["Ctrl+Shift+1 Pressed", "Ctrl+Shift+1 Released"]);
  assert.deepEqual(await hotkeyLog(holder), ["Ctrl+Shift+G Pressed", "Ctrl+Shift+G Released"]);

  // When the holder quits, its grab goes with it.
  await holder.close();
  await register(app, "Ctrl+Shift+G");
  await app.close();
});
