// The application root in a real browser over the fake shell: what is on screen at start and as
// panels open, the first-run and policy rules, the hotkey groups as their conditions change, the
// recent-session and 30-minute rules, widening for split view, click-through and deleting the
// conversation on screen.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { FakeBridge, startSession } from "./harness.mjs";

let session;
before(async () => (session = await startSession()));
after(() => session.close());

const MIN = 60_000;
const CURRENT_TERMS = "2026-11-29";

/** A fake shell with the commands the root uses; registered hotkeys are kept. */
function rootBridge({ settings = {}, conversations = [], secrets = { groq: "gsk-test" }, window = {} } = {}) {
  const hotkeys = new Map(); // accelerator -> channel
  const bridge = new FakeBridge({
    records: Object.fromEntries(conversations.map((c) => [c.id, JSON.stringify(c)])),
    stores: {
      "settings.json": {
        migratedFromV0: true,
        settings: { language: "en", provider: "groq", model: "qwen/qwen3.8-27b", whisperProvider: "groq", ...settings },
      },
    },
    secrets,
    handlers: {
      "plugin:global-shortcut|is_registered": ({ shortcut }) => hotkeys.has(shortcut),
      "plugin:global-shortcut|register": ({ shortcuts: [s], handler }) => {
        if (hotkeys.has(s)) throw `Hotkey "${s}" is already registered`;
        hotkeys.set(s, handler);
      },
      "plugin:global-shortcut|unregister": ({ shortcuts: [s] }) => void hotkeys.delete(s),
      start_capture: { devices: ["remote: Speakers (48000Hz, 2ch)"] },
      stop_capture: null,
      capture_device_changed: false,
      set_tray_language: null,
      toggle_window_visibility: null,
      "plugin:updater|check": null,
      "plugin:window|set_title": null,
      "plugin:window|set_content_protected": null,
      "plugin:window|set_ignore_cursor_events": null,
      "plugin:window|scale_factor": window.scale ?? 1,
      "plugin:window|inner_size": { width: window.width ?? 400, height: window.height ?? 500 },
      "plugin:window|set_size": null,
    },
  });
  return { bridge, hotkeys, sessions: bridge.records };
}

/** The root over `rootBridge(options)`; with `clock` the page runs on a clock the test can move. */
async function openRoot(options = {}, localStorage = {}) {
  const fake = rootBridge(options);
  const opened = await session.open({
    bridge: fake.bridge,
    localStorage: { zorv_lang: "en", zorv_legal_seen: CURRENT_TERMS, ...localStorage },
  });
  const { page } = opened;
  page.on("dialog", (dialog) => void dialog.accept());
  if (options.clock) {
    await page.clock.install();
    await page.reload();
  }
  await page.waitForSelector('[data-testid="app-root"][data-settings-ready="true"]');
  return { ...opened, ...fake };
}

const conversation = (over) => ({
  id: "conv-1",
  title: "Tell me about yourself",
  mode: "interview",
  messages: [
    { id: "user-1", role: "user", content: "Tell me about yourself" },
    { id: "assistant-1", role: "assistant", content: "- I build things" },
  ],
  createdAt: Date.now() - 60 * MIN,
  updatedAt: Date.now() - 10 * MIN,
  ...over,
});

const registered = (hotkeys) => [...hotkeys.keys()].sort();
async function until(check, what, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 25));
  }
}
const mainRow = (page) => page.getAttribute('[data-testid="main-row"]', "data-row");
const visible = (page, testId) => page.locator(`[data-testid="${testId}"]`).count();

describe("the application root", () => {
  it("starts with the live panel closed; the title bar opens it beside the chat column in split view and alone in the overlay", async () => {
    for (const [layout, chatBeside] of [
      ["split", 1],
      ["hud", 0],
    ]) {
      const { page, errors, close } = await openRoot({ settings: { interviewLayout: layout } });
      assert.equal(await mainRow(page), "chat");
      assert.equal(await visible(page, "live-workspace"), 0);
      assert.equal(await visible(page, "chat-column"), 1);
      await page.click('[data-testid="title-live"]');
      assert.equal(await mainRow(page), "live");
      assert.equal(await visible(page, "live-workspace"), 1);
      assert.equal(await visible(page, "chat-column"), chatBeside);
      assert.equal(await page.getAttribute('[data-testid="title-live"]', "aria-label"), "Close live listening");
      // Top to bottom: the title bar, then the main row, then the floating notices.
      const order = await page.evaluate(() =>
        [...document.querySelectorAll('[data-testid="app-root"] > *')].map((e) => e.dataset.testid ?? e.tagName.toLowerCase()),
      );
      assert.ok(order.indexOf("title-bar") < order.indexOf("main-row"), order.join());
      assert.deepEqual(errors, []);
      await close();
    }
  });

  it("stacks the strips under the title bar in their order, above the main row", async () => {
    const { page, close } = await openRoot({ conversations: [conversation({})] }, { zorv_legal_seen: "2026-01-01" });
    await page.context().setOffline(true);
    await page.waitForSelector('[data-testid="banner-offline"]');
    await page.waitForSelector('[data-testid="policy-banner"]');
    await page.waitForSelector('[data-testid="recent-session"]');
    const order = await page.evaluate(() =>
      [...document.querySelectorAll('[data-testid="app-root"] [data-testid]')].map((e) => e.dataset.testid),
    );
    const expected = ["title-bar", "banner-offline", "policy-banner", "recent-session", "main-row"];
    assert.deepEqual(
      order.filter((id) => expected.includes(id)),
      expected,
    );
    await page.context().setOffline(false);
    await close();
  });

  it("names the window discreetly when discreet mode is on", async () => {
    for (const [discreet, title] of [
      ["0", "Zorv AI"],
      ["1", "Zorv"],
    ]) {
      const { page, bridge, close } = await openRoot({}, { zorv_discreet: discreet });
      await until(() => bridge.callsTo("plugin:window|set_title").length > 0, "the window title");
      assert.deepEqual(
        bridge.callsTo("plugin:window|set_title").map((c) => c.args.value),
        [title],
      );
      assert.equal(await page.textContent('[data-testid="title-bar-title"]'), title);
      await close();
    }
  });

  describe("first-run rule", () => {
    for (const { name, settings, secrets, dialog } of [
      {
        name: "no cloud sign-in opens the sign-in dialog",
        settings: { provider: "zorv", model: "zorv-answer", whisperProvider: "zorv" },
        secrets: {},
        dialog: "signin-backdrop",
      },
      {
        name: "a provider without a key opens the settings",
        settings: { provider: "deepseek", model: "deepseek-chat" },
        secrets: {},
        dialog: "settings-backdrop",
      },
      {
        name: "a provider with its key opens nothing",
        settings: { provider: "deepseek", model: "deepseek-chat" },
        secrets: { deepseek: "sk-test" },
        dialog: null,
      },
    ]) {
      it(`${name}, once per page load`, async () => {
        const { page, close } = await openRoot({ settings, secrets });
        await page.waitForTimeout(300);
        for (const id of ["signin-backdrop", "settings-backdrop"]) assert.equal(await visible(page, id), id === dialog ? 1 : 0, id);
        if (dialog) {
          await page.keyboard.press("Escape");
          assert.equal(await visible(page, dialog), 0);
          await page.click('[data-testid="title-live"]');
          await page.click('[data-testid="title-live"]');
          await page.waitForTimeout(200);
          assert.equal(await visible(page, dialog), 0, "closing it does not reopen it");
        }
        await close();
      });
    }
  });

  describe("policy update banner", () => {
    it("a new user accepts the current terms silently and sees no banner", async () => {
      const { page, close } = await openRoot(
        { settings: { provider: "deepseek", model: "deepseek-chat" }, secrets: {} },
        { zorv_legal_seen: "" },
      );
      await until(() => page.evaluate(() => localStorage.getItem("zorv_legal_seen")), "the silent acceptance");
      assert.equal(await page.evaluate(() => localStorage.getItem("zorv_legal_seen")), CURRENT_TERMS);
      assert.equal(await visible(page, "policy-banner"), 0);
      await close();
    });

    it("keeps to three lines at 400 px in both languages: label and buttons on one, the notice on two", async () => {
      for (const [language, summary] of [
        ["zh", "新增截图和粘贴图片的说明"],
        ["en", "Even if you use your own API key, images may pass through our servers while you are signed in to Zorv Cloud."],
      ]) {
        const { page, close } = await openRoot(
          { settings: { language }, secrets: { groq: "gsk-test" } },
          { zorv_lang: language, zorv_legal_seen: "2026-01-01" },
        );
        const banner = await page.waitForSelector('[data-testid="policy-banner"]');
        const laidOut = await banner.evaluate((el) => ({
          height: el.getBoundingClientRect().height,
          buttonRows: new Set(
            [...el.querySelectorAll("button")].map((b) =>
              Math.round((b.getBoundingClientRect().top + b.getBoundingClientRect().bottom) / 2),
            ),
          ).size,
          noticeLines: Math.round(
            el.querySelector('[data-testid="policy-notice"]').getBoundingClientRect().height /
              parseFloat(getComputedStyle(el.querySelector('[data-testid="policy-notice"]')).lineHeight),
          ),
        }));
        assert.deepEqual({ buttonRows: laidOut.buttonRows, noticeLines: laidOut.noticeLines }, { buttonRows: 1, noticeLines: 2 }, language);
        assert.ok(laidOut.height <= 72, `${language}: ${laidOut.height} px`);
        // Clamped on screen only: the whole notice is still there to be read out.
        assert.ok((await banner.textContent()).includes(summary), language);
        await close();
      }
    });

    it("an existing user who accepted an older version is asked; listening pauses it, Later hides it until the next load, Accept for good", async () => {
      const { page, close } = await openRoot({ secrets: { groq: "gsk-test" } }, { zorv_legal_seen: "2026-01-01" });
      await page.waitForSelector('[data-testid="policy-banner"]');
      assert.match(await page.textContent('[data-testid="policy-banner"]'), /Our Privacy Policy was updated on November 29, 2026\./);
      await page.click('[data-testid="title-live"]');
      await page.click('[data-testid="policy-banner"] >> text=Read policy');
      assert.equal(await page.getAttribute('[data-testid="legal-dialog"]', "data-doc"), "privacy");

      // Listening pauses the banner and closes its viewer (the modal covers the button, so the
      // start comes straight from the page); stopping brings the banner back.
      await page.$eval('[data-testid="preflight-start"]', (button) => button.click());
      await page.waitForSelector('[data-testid="live-status"][data-listening="true"]');
      assert.equal(await visible(page, "policy-banner"), 0);
      assert.equal(await visible(page, "legal-dialog"), 0);
      await page.click('[data-testid="live-toggle"]');
      await page.waitForSelector('[data-testid="policy-banner"]');
      assert.equal(await visible(page, "legal-dialog"), 0);

      await page.click('[data-testid="policy-banner"] >> text=Later');
      assert.equal(await visible(page, "policy-banner"), 0);
      await page.reload();
      await page.waitForSelector('[data-testid="policy-banner"]');
      await page.click('[data-testid="policy-banner"] >> text=Accept');
      assert.equal(await visible(page, "policy-banner"), 0);
      assert.equal(await page.evaluate(() => localStorage.getItem("zorv_legal_seen")), CURRENT_TERMS);
      await close();
    });
  });

  it("registers each hotkey group while its condition holds and releases it after", async () => {
    const { page, bridge, hotkeys, close } = await openRoot({ settings: { interviewLayout: "hud" } });
    await until(() => hotkeys.has("Ctrl+Shift+B"), "the window toggle");
    assert.deepEqual(registered(hotkeys), ["Ctrl+Shift+B"]);

    const panel = ["Ctrl+Alt+PageDown", "Ctrl+Alt+PageUp", "Ctrl+Shift+1", "Ctrl+Shift+2", "Ctrl+Shift+3", "Ctrl+Shift+B", "Ctrl+Shift+G"];
    await page.click('[data-testid="title-live"]');
    await until(() => hotkeys.size === panel.length, "the live panel's hotkeys");
    assert.deepEqual(registered(hotkeys), panel);

    await page.click('[data-testid="preflight-start"]');
    const listeningKeys = [...panel, "Ctrl+Shift+Comma", "Ctrl+Shift+Period", "Ctrl+Shift+S", "Ctrl+Shift+Space", "Ctrl+Shift+X"].sort();
    await until(() => hotkeys.size === listeningKeys.length, "the listening hotkeys");
    assert.deepEqual(registered(hotkeys), listeningKeys);

    await page.click('[data-testid="live-toggle"]');
    await until(() => hotkeys.size === panel.length, "the listening hotkeys released");
    await page.click('[data-testid="title-live"]');
    await until(() => hotkeys.size === 1, "the live panel's hotkeys released");
    assert.deepEqual(registered(hotkeys), ["Ctrl+Shift+B"]);

    // Only a press acts.
    await bridge.sendToChannel(hotkeys.get("Ctrl+Shift+B"), { shortcut: "Ctrl+Shift+B", state: "Pressed" });
    await bridge.sendToChannel(hotkeys.get("Ctrl+Shift+B"), { shortcut: "Ctrl+Shift+B", state: "Released" });
    await until(() => bridge.callsTo("toggle_window_visibility").length > 0, "the window toggle command");
    await page.waitForTimeout(100);
    assert.equal(bridge.callsTo("toggle_window_visibility").length, 1);
    await close();
  });

  it("turns click-through off when the live panel closes", async () => {
    const { page, bridge, hotkeys, close } = await openRoot({ settings: { interviewLayout: "hud" } });
    await page.click('[data-testid="title-live"]');
    await until(() => hotkeys.has("Ctrl+Shift+G"), "the click-through hotkey");
    await bridge.sendToChannel(hotkeys.get("Ctrl+Shift+G"), { state: "Pressed" });
    const values = () => bridge.callsTo("plugin:window|set_ignore_cursor_events").map((c) => c.args.value);
    await until(async () => (await values()).at(-1) === true, "click-through on");
    await page.click('[data-testid="title-live"]');
    await until(async () => (await values()).at(-1) === false, "click-through off");
    // It stays registered while on only; off and closed, the key is free again.
    await until(() => !hotkeys.has("Ctrl+Shift+G"), "the click-through hotkey released");
    await close();
  });

  describe("recent-session rule", () => {
    for (const { name, over, offered } of [
      { name: "a live session that ended 10 minutes before start is offered", over: {}, offered: true },
      { name: "one that ended 40 minutes before is not", over: { updatedAt: Date.now() - 40 * MIN }, offered: false },
      { name: "a mock interview is not", over: { kind: "mock" }, offered: false },
      { name: "a chat is not", over: { kind: "chat" }, offered: false },
    ]) {
      it(name, async () => {
        const { page, close } = await openRoot({ conversations: [conversation(over)] });
        await page.waitForTimeout(300);
        assert.equal(await visible(page, "recent-session"), offered ? 1 : 0);
        if (offered) {
          assert.match(await page.textContent('[data-testid="recent-session"]'), /Recent session: Tell me about yourself/);
          await page.click('[data-testid="recent-session"] >> text=Continue');
          assert.equal(await mainRow(page), "live");
          assert.equal(await visible(page, "recent-session"), 0);
          assert.match(await page.textContent('[data-testid="chat-column"]'), /I build things/);
        }
        await close();
      });
    }
  });

  describe("30-minute rule", () => {
    for (const { minutes, continued } of [
      { minutes: 31, continued: false },
      { minutes: 29, continued: true },
    ]) {
      it(`a conversation last updated ${minutes} minutes ago is ${continued ? "continued" : "replaced by a new one"} when listening starts`, async () => {
        const { page, sessions, close } = await openRoot({ clock: true, conversations: [conversation()] });
        await page.click('[data-testid="title-history"]');
        await page.click('[data-testid="history-item"] button');
        await page.click('[data-testid="title-live"]');
        assert.match(await page.textContent('[data-testid="chat-column"]'), /I build things/);
        // Opening it saved it just now; the page then sits idle for a while.
        await page.clock.setSystemTime((await page.evaluate(() => Date.now())) + minutes * MIN);
        await page.click('[data-testid="live-toggle"]');
        await page.waitForSelector('[data-testid="live-status"][data-listening="true"]');
        const kept = /I build things/.test(await page.textContent('[data-testid="chat-column"]'));
        assert.equal(kept, continued);
        await page.click('[data-testid="live-toggle"]');
        assert.ok(sessions.has("conv-1"), "the old conversation stays in the history");
        await close();
      });
    }
  });

  it("widens a narrow window for split view, and leaves a wide one", async () => {
    for (const [width, height, expected] of [
      [700, 400, { Logical: { width: 820, height: 520 } }],
      [760, 400, undefined],
    ]) {
      const { page, bridge, close } = await openRoot({
        settings: { interviewLayout: "split" },
        window: { scale: 2, width: width * 2, height: height * 2 },
      });
      await page.waitForTimeout(200);
      assert.equal(bridge.callsTo("plugin:window|set_size").length, 0, "nothing at start: the panel is closed");
      await page.click('[data-testid="title-live"]');
      if (expected) await until(() => bridge.callsTo("plugin:window|set_size").length > 0, "the widening");
      else await page.waitForTimeout(300);
      assert.deepEqual(
        bridge.callsTo("plugin:window|set_size").map((c) => c.args.value),
        expected ? [expected] : [],
      );
      await close();
    }
  });

  it("deleting the conversation on screen clears it, so the autosave never brings it back", async () => {
    const { page, bridge, sessions, close } = await openRoot({ conversations: [conversation({ updatedAt: Date.now() - 100 * MIN })] });
    await page.click('[data-testid="title-history"]');
    await page.click('[data-testid="history-item"] button');
    assert.match(await page.textContent('[data-testid="chat-column"]'), /I build things/);
    await page.click('[data-testid="title-history"]');
    const savesBefore = bridge.callsTo("session_save").length;
    await page.click('[data-testid="history-delete"]');
    await until(() => !sessions.has("conv-1"), "the deletion");
    await page.waitForTimeout(300);
    assert.deepEqual([...sessions.keys()], []);
    assert.equal(bridge.callsTo("session_save").length, savesBefore, "nothing is saved after the deletion");
    assert.equal(await visible(page, "messages-empty"), 1);
    await close();
  });
});
