// Checks of the harness itself, so page tests can rely on it.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { FakeBridge, startSession } from "./harness.mjs";
import { openSse, sendJson, startFakeServer } from "../fakes/httpServer.mjs";

let session;
before(async () => {
  session = await startSession();
});
after(() => session?.close());

describe("static server", () => {
  it("serves assets by path and index.html for unknown paths", async () => {
    const html = await (await fetch(`${session.url}/index.html`)).text();
    const script = html.match(/src="(\/assets\/[^"]+\.js)"/)?.[1];
    assert.ok(script, html);
    const js = await fetch(session.url + script);
    assert.match(js.headers.get("content-type"), /javascript/);
    const icon = await fetch(`${session.url}/zorv.svg`);
    assert.equal(icon.headers.get("content-type"), "image/svg+xml");
    for (const p of ["/", "/index", "/some/route", "/../../etc/passwd"]) {
      assert.equal(await (await fetch(session.url + p)).text(), html, p);
    }
  });
});

describe("fake bridge", () => {
  it("records calls, answers scripted results and rejects with one message string", async () => {
    const bridge = new FakeBridge({
      settings: { backendUrl: "http://127.0.0.1:9" },
      secrets: { deepseek_api_key: "sk-1" },
      handlers: {
        start_capture: { remote: true, self: false },
        capture_screen: () => {
          throw "截图失败：no display";
        },
      },
    });
    const { page, close } = await session.open({ bridge });
    const result = await page.evaluate(async () => {
      const z = window.__ZORV__;
      const settled = (p) =>
        p.then(
          (v) => ({ ok: v }),
          (e) => ({ err: e }),
        );
      const store = await z.invoke("plugin:store|load", { path: "settings.json", defaults: {}, autoSave: 100 });
      await z.invoke("plugin:store|set", { rid: store, key: "language", value: "en" });
      return {
        settings: z.settings.backendUrl,
        providers: typeof z.settings.providers.openai,
        start: await settled(z.invoke("start_capture", { options: { remote: true } })),
        shot: await settled(z.invoke("capture_screen")),
        unknown: await settled(z.invoke("no_such_command", {})),
        secret: await z.invoke("get_secret", { name: "deepseek_api_key" }),
        missing: await z.invoke("get_secret", { name: "groq_api_key" }),
        stored: await z.invoke("plugin:store|get", { rid: store, key: "language" }),
        absent: await z.invoke("plugin:store|get", { rid: store, key: "theme" }),
      };
    });
    await close();
    assert.deepEqual(result, {
      settings: "http://127.0.0.1:9",
      providers: "string",
      start: { ok: { remote: true, self: false } },
      shot: { err: "截图失败：no display" },
      unknown: { err: "Command no_such_command not found" },
      secret: "sk-1",
      missing: null,
      stored: ["en", true],
      absent: [null, false],
    });
    assert.deepEqual(bridge.callsTo("start_capture"), [{ cmd: "start_capture", args: { options: { remote: true } } }]);
    assert.deepEqual(bridge.storeContents("settings.json"), { language: "en" });
  });

  it("refuses own-command arguments the shell refuses, and keys it would ignore", async () => {
    const bridge = new FakeBridge({ handlers: { start_capture: { devices: [] } } });
    const { page, close } = await session.open({ bridge });
    const answers = await page.evaluate(async () => {
      const settled = (p) =>
        p.then(
          (v) => ({ ok: v }),
          (e) => ({ err: e }),
        );
      return [
        await settled(window.__ZORV__.invoke("get_secret", {})),
        await settled(window.__ZORV__.invoke("start_capture", { remote: true, self: true })),
        await settled(window.__ZORV__.invoke("start_capture", { options: { remote: true, self: true } })),
      ];
    });
    await close();
    assert.deepEqual(answers, [
      { err: "invalid args `name` for command `get_secret`: command get_secret missing required key name" },
      { err: "command `start_capture` does not read `remote`, `self` (it reads `options`)" },
      { ok: { devices: [] } },
    ]);
  });

  it("delivers events to listeners until they unlisten, and messages to channels", async () => {
    const { page, bridge, close } = await session.open();
    await page.evaluate(async () => {
      window.seen = [];
      window.stop = await window.__ZORV__.listen("audio:level", (e) => window.seen.push(e));
      const id = window.__ZORV__.registerChannel((m) => window.seen.push({ channel: m }));
      await window.__ZORV__
        .invoke("plugin:global-shortcut|register", { shortcuts: ["Ctrl+B"], handler: `__CHANNEL__:${id}` })
        .catch(() => {});
    });
    await bridge.waitForListener("audio:level");
    await bridge.emit("audio:level", { source: "remote", rms: 0.5 });
    await bridge.sendToChannel(bridge.callsTo("plugin:global-shortcut|register")[0].args.handler, { state: "Pressed" });
    await page.evaluate(() => window.stop());
    await bridge.emit("audio:level", { source: "remote", rms: 0.25 });
    const seen = await page.evaluate(() => window.seen);
    await close();
    assert.deepEqual(seen, [{ event: "audio:level", payload: { source: "remote", rms: 0.5 } }, { channel: { state: "Pressed" } }]);
  });

  it("is absent with bridge: null", async () => {
    const { page, close } = await session.open({ bridge: null });
    const present = await page.evaluate(() => "__ZORV__" in window);
    await close();
    assert.equal(present, false);
  });
});

describe("fake HTTP server", () => {
  it("answers the page across origins, including a streamed event reply", async () => {
    const server = await startFakeServer();
    server.on("POST", "/v1/chat/completions", async (req, res) => {
      const sse = openSse(res);
      sse.send({ delta: req.json().prompt });
      sse.send("[DONE]");
      sse.end();
    });
    server.on("GET", /^\/items\/\d+$/, (req, res) => sendJson(res, 200, { path: req.path }));
    const { page, close } = await session.open({ bridge: null });
    const result = await page.evaluate(async (base) => {
      const chat = await fetch(`${base}/v1/chat/completions`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: "Bearer x" },
        body: JSON.stringify({ prompt: "hi" }),
      });
      const item = await fetch(`${base}/items/7`).then((r) => r.json());
      const missing = (await fetch(`${base}/nope`)).status;
      return { stream: await chat.text(), type: chat.headers.get("content-type"), item, missing };
    }, server.url);
    await close();
    await server.close();
    assert.deepEqual(result, {
      stream: 'data: {"delta":"hi"}\n\ndata: [DONE]\n\n',
      type: "text/event-stream",
      item: { path: "/items/7" },
      missing: 404,
    });
    assert.equal(server.requestsTo("/v1/chat/completions")[0].headers.authorization, "Bearer x");
  });
});
