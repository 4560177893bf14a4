// The real program under Xvfb: page, bridge, capability tables, events, persistence, policy.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFileSync } from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { startApp, newProfile } from "./harness.mjs";
import { startCountingServer } from "../../ui/tests/fakes/countingServer.mjs";
import { anonymousKiB } from "../../bench/lib/proc.mjs";

const apps = [];
async function open(options) {
  const app = await startApp(options);
  apps.push(app);
  return app;
}
after(async () => {
  for (const app of apps) await app.close();
});

test("the page loads from the embedded assets with the policy header", async () => {
  const app = await open();
  const page = await app.waitFor(() =>
    document.readyState === "complete"
      ? {
          href: location.href,
          title: document.title,
          root: !!document.getElementById("root"),
          script: !!document.querySelector('script[type="module"][src^="/assets/"]'),
          style: [...document.styleSheets].some((s) => s.href && s.href.includes("/assets/")),
          secure: window.isSecureContext,
        }
      : null,
  );
  assert.match(page.href, /^zorv:\/\/localhost\/index\.html$/);
  assert.equal(page.title, "Zorv AI");
  assert.ok(page.root && page.script && page.style);
  assert.ok(page.secure, "the page must be a secure context (crypto.randomUUID, clipboard)");
  // A route the page invents itself still serves the entry document.
  const routed = await app.run(() =>
    fetch("/some/route").then(async (r) => ({ body: await r.text(), csp: r.headers.get("content-security-policy") })),
  );
  assert.match(routed.body, /<div id="root"><\/div>/);
  assert.match(routed.csp, /^default-src 'self'; script-src 'self' 'unsafe-inline'; .*frame-src 'none'; object-src 'none'; base-uri 'self'$/);
  assert.equal(await app.invoke("plugin:app|version"), "0.1.35");
  await app.close();
});

test("own commands, granted and ungranted plugin commands", async () => {
  const app = await open();
  assert.equal(await app.invoke("set_tray_language", { lang: "en" }), null);
  await assert.rejects(app.invoke("get_secret", {}), {
    message: "invalid args `name` for command `get_secret`: command get_secret missing required key name",
  });
  await assert.rejects(app.invoke("Get_Secret", { name: "groq" }), { message: "Command Get_Secret not found" });
  assert.equal(await app.invoke("plugin:window|set_title", { label: "main", value: "Renamed" }), null);
  assert.equal(await app.invoke("plugin:window|title", { label: "main" }), "Renamed");
  await assert.rejects(app.invoke("plugin:window|set_always_on_top", { label: "main", value: false }), {
    message: "Command plugin:window|set_always_on_top not allowed by ACL",
  });
  await assert.rejects(app.invoke("plugin:opener|open_url", { url: "file:///etc/passwd" }), /Not allowed to open url/);
  // Protection from screen capture cannot be had on X11; switching it off is fine.
  assert.equal(await app.invoke("plugin:window|set_content_protected", { label: "main", value: false }), null);
  await assert.rejects(app.invoke("plugin:window|set_content_protected", { label: "main", value: true }), /cannot be hidden/);
  await app.close();
});

test("only the bridge's own requests are calls", async () => {
  const app = await open();
  const title = () => app.invoke("plugin:window|title", { label: "main" });
  const before = await title();
  const rename = JSON.stringify({ cmd: "plugin:window|set_title", args: { label: "main", value: "Forged" } });
  const send = (init) => app.run((init) => fetch("/__call", init).then((r) => r.text()), init);
  // What a form, a link or a plain request can send: answered as a page route, not run.
  for (const init of [{ method: "POST", body: rename }, { method: "GET", headers: { "X-Zorv-Call": "1" } }]) {
    assert.doesNotMatch(await send(init), /"ok"/, JSON.stringify(init));
    assert.equal(await title(), before, JSON.stringify(init));
  }
  // The bridge's own form of the same request.
  assert.deepEqual(JSON.parse(await send({ method: "POST", body: rename, headers: { "X-Zorv-Call": "1" } })), { ok: true, value: null });
  assert.equal(await title(), "Forged");
  await app.close();
});

test("an event sent through the native side reaches the page's listeners in order", async () => {
  const app = await open();
  const received = await app.run(async () => {
    const got = [];
    const unlisten = await window.__ZORV__.listen("test:ping", (e) => got.push(e.payload.n));
    for (let n = 0; n < 50; n++) await window.__ZORV__.invoke("plugin:event|emit", { event: "test:ping", payload: { n } });
    await new Promise((r) => setTimeout(r, 200));
    unlisten();
    await window.__ZORV__.invoke("plugin:event|emit", { event: "test:ping", payload: { n: 99 } });
    await new Promise((r) => setTimeout(r, 200));
    return got;
  });
  assert.deepEqual(received, Array.from({ length: 50 }, (_, n) => n));
  await app.close();
});

test("event payloads reach the page unchanged, whatever text they hold", async () => {
  const app = await open();
  const payloads = [
    { text: `quotes " ' \` and backslashes \\ \\\\ \\n` },
    { text: "</script><!-- ${not} a template -->" },
    { text: "line\u2028and paragraph\u2029separators, NUL \u0000, controls \n\t\r" },
    { text: "中文 ünïcödé 🙂 and a lone BMP edge \uffff" },
    { text: "x".repeat(200000), nested: { list: [1, -2.5, true, null, { deep: ["a"] }] } },
    [],
    "just a string",
  ];
  const received = await app.run(async (sent) => {
    const got = [];
    const unlisten = await window.__ZORV__.listen("test:payload", (e) => got.push(e.payload));
    for (const payload of sent) await window.__ZORV__.invoke("plugin:event|emit", { event: "test:payload", payload });
    await new Promise((r) => setTimeout(r, 300));
    unlisten();
    return got;
  }, payloads);
  assert.deepEqual(received, payloads);
  await app.close();
});

test("events handed to the page leave no memory behind in the program", async () => {
  const app = await open();
  const burst = (count) =>
    app.run(async (count) => {
      const text = "x".repeat(200000); // a segment's audio as text is about half that
      let got = 0;
      const unlisten = await window.__ZORV__.listen("test:big", () => got++);
      for (let i = 0; i < count; i++) await window.__ZORV__.invoke("plugin:event|emit", { event: "test:big", payload: { text } });
      while (got < count) await new Promise((r) => setTimeout(r, 50));
      unlisten();
      return got;
    }, count);
  await burst(50); // the allocator's and the engine's first growth
  const before = anonymousKiB(app.pid);
  assert.equal(await burst(300), 300);
  // A copy kept per event would be 60 MiB or more.
  const grownMiB = (anonymousKiB(app.pid) - before) / 1024;
  assert.ok(grownMiB < 15, `the program grew by ${grownMiB.toFixed(1)} MiB over 300 events`);
});

test("local storage and the window geometry survive a restart", async () => {
  const profile = newProfile();
  const first = await open({ profile });
  await first.run(() => localStorage.setItem("zorv_probe", "kept"));
  await first.invoke("plugin:window|set_size", { label: "main", value: { Logical: { width: 520, height: 610 } } });
  const windowId = execFileSync("xdotool", ["search", "--sync", "--onlyvisible", "--pid", String(first.pid)])
    .toString().trim().split("\n").pop();
  execFileSync("xdotool", ["windowmove", "--sync", windowId, "300", "200"]);
  await new Promise((r) => setTimeout(r, 300));
  await first.close();
  const state = JSON.parse(readFileSync(path.join(first.configHome, "com.zorv.ai", ".window-state.json"), "utf8"));
  assert.equal(state.main.width, 520);
  assert.equal(state.main.height, 610);

  const second = await open({ profile });
  assert.equal(await second.run(() => localStorage.getItem("zorv_probe")), "kept");
  const size = await second.invoke("plugin:window|inner_size", { label: "main" });
  const scale = await second.invoke("plugin:window|scale_factor", { label: "main" });
  assert.deepEqual(size, { width: 520 * scale, height: 610 * scale });
  const position = await second.invoke("plugin:window|outer_position", { label: "main" });
  assert.deepEqual(position, { x: state.main.x, y: state.main.y });
  await second.close();
});

test("the page can reach only the origins of the policy", async () => {
  let hits = 0;
  const server = createServer((req, res) => {
    hits++;
    res.writeHead(200, { "access-control-allow-origin": "*", "content-type": "text/plain" });
    res.end("hello");
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const allowedPort = server.address().port;
  const app = await open({ settings: { providers: { openai: `http://127.0.0.1:${allowedPort}/v1` } } });
  const allowed = await app.run((url) => fetch(url).then((r) => r.text()), `http://127.0.0.1:${allowedPort}/v1/models`);
  assert.equal(allowed, "hello");
  const outside = await app.run(
    (url) => fetch(url).then(() => "reached", (e) => "blocked"),
    `http://localhost:${allowedPort}/other`,
  );
  assert.equal(outside, "blocked");
  assert.equal(hits, 1);
  await app.close();
  server.close();
});

test("a store change made just before quitting is on disk afterwards", async () => {
  const app = await open();
  await app.run(async () => {
    const rid = await window.__ZORV__.invoke("plugin:store|load", { path: "settings.json", defaults: {}, autoSave: 60000 });
    await window.__ZORV__.invoke("plugin:store|set", { rid, key: "settings", value: { theme: "light" } });
    const [value, exists] = await window.__ZORV__.invoke("plugin:store|get", { rid, key: "settings" });
    const [, missing] = await window.__ZORV__.invoke("plugin:store|get", { rid, key: "nothing" });
    if (!exists || value.theme !== "light" || missing) throw "store answers are wrong";
  });
  await app.close(); // long before the automatic save would have run
  // The page's own settings start-up may add its keys to the same file; ours must be there.
  assert.deepEqual(JSON.parse(app.readDataFile("settings.json")).settings, { theme: "light" });
});

test("the window never leaves the embedded page for an address from anywhere else", async () => {
  const elsewhere = await startCountingServer();
  const app = await open();
  await app.run((base) => {
    setTimeout(() => (location.href = `${base}/scripted`), 0);
    const form = Object.assign(document.createElement("form"), { method: "post", action: `${base}/form` });
    document.body.append(form);
    setTimeout(() => form.submit(), 50);
    setTimeout(() => window.open(`${base}/popup`), 100);
    return true;
  }, elsewhere.url);
  await new Promise((r) => setTimeout(r, 1000));
  const seen = await app.run(() => ({ href: location.href, bridge: typeof window.__ZORV__ }));
  assert.deepEqual(seen, { href: "zorv://localhost/index.html", bridge: "object" });
  assert.equal(await app.invoke("plugin:app|version"), "0.1.35");
  assert.equal(elsewhere.connections, 0, elsewhere.firstLines().join("\n"));
  await app.close();
  await elsewhere.close();
});
