// The updater against a local release server: check, signature refusal and installation,
// on a copy of the program so the build itself is never replaced.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync, chmodSync, readdirSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { startApp, programPath } from "./harness.mjs";

const dir = mkdtempSync(path.join(os.tmpdir(), "zorv-updater-"));
const program = path.join(dir, "bin", "zorv-ai");
execFileSync("mkdir", ["-p", path.dirname(program)]);
copyFileSync(programPath, program);
chmodSync(program, 0o755);
// Digests, so a failing comparison never prints megabytes of program bytes.
const digest = (bytes) => createHash("sha256").update(bytes).digest("hex");
const programFile = () => digest(readFileSync(program));
const programBefore = programFile();

// A test key pair and a signed package (the package need not be a program: it is never started).
const key = (name) => path.join(dir, name);
execFileSync("minisign", ["-G", "-W", "-p", key("k.pub"), "-s", key("k.key")]);
execFileSync("minisign", ["-G", "-W", "-p", key("other.pub"), "-s", key("other.key")]);
const packageBytes = Buffer.alloc(300000, 0);
for (let i = 0; i < packageBytes.length; i++) packageBytes[i] = (i * 31) & 0xff;
writeFileSync(key("pkg"), packageBytes);
execFileSync("minisign", ["-S", "-s", key("k.key"), "-m", key("pkg")]);
execFileSync("minisign", ["-S", "-s", key("other.key"), "-m", key("pkg"), "-x", key("pkg.other")]);
const b64 = (file) => readFileSync(file).toString("base64");

let signature = b64(key("pkg.other"));
let version = "0.2.0";
let tampered = false;
const server = createServer((req, res) => {
  if (req.url === "/latest.json") {
    res.setHeader("content-type", "application/json");
    return res.end(
      JSON.stringify({
        version,
        notes: "Faster answers",
        pub_date: "2026-12-01T00:00:00Z",
        platforms: {
          "linux-x86_64": { url: `http://127.0.0.1:${server.address().port}/zorv-ai`, signature },
          "windows-x86_64": { url: "https://dl.example/zorv.exe", signature: "x" },
        },
      }),
    );
  }
  if (req.url === "/zorv-ai") {
    const body = Buffer.from(packageBytes);
    if (tampered) body[1000] ^= 1;
    return res.end(body);
  }
  res.statusCode = 404;
  res.end();
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const endpoint = `http://127.0.0.1:${server.address().port}/latest.json`;

const app = await startApp({ program, settings: { updaterEndpoint: endpoint, updaterPubkey: b64(key("k.pub")) } });
after(async () => {
  await app.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
});

// Runs download_and_install in the page, collecting the channel's events.
const install = (rid) =>
  app.run(
    (rid) =>
      new Promise((resolve) => {
        const events = [];
        const id = window.__ZORV__.registerChannel((m) => events.push(m));
        window.__ZORV__
          .invoke("plugin:updater|download_and_install", { onEvent: `__CHANNEL__:${id}`, rid })
          .then(
            () => resolve({ ok: true, events }),
            (error) => resolve({ ok: false, error: String(error), events }),
          );
      }),
    rid,
  );

test("check finds the newer release and answers its metadata", async () => {
  const update = await app.invoke("plugin:updater|check");
  assert.equal(update.version, "0.2.0");
  assert.equal(update.currentVersion, "0.1.35");
  assert.equal(update.body, "Faster answers");
  assert.equal(update.date, "2026-12-01T00:00:00Z");
  assert.equal(update.rawJson.platforms["windows-x86_64"].url, "https://dl.example/zorv.exe");
  assert.equal(typeof update.rid, "number");
});

test("check answers null when the running version is current", async () => {
  version = "0.1.35";
  try {
    assert.equal(await app.invoke("plugin:updater|check"), null);
  } finally {
    version = "0.2.0";
  }
});

test("a package signed with another key, or altered after signing, is refused and nothing is replaced", async () => {
  const cases = [
    { sig: "pkg.other", altered: false, error: /signed with a different key/ },
    { sig: "pkg.minisig", altered: true, error: /signature does not match/ },
  ];
  for (const c of cases) {
    signature = b64(key(c.sig));
    tampered = c.altered;
    const { rid } = await app.invoke("plugin:updater|check");
    const result = await install(rid);
    assert.equal(result.ok, false);
    assert.match(result.error, c.error);
    assert.equal(programFile(), programBefore);
  }
  tampered = false;
  assert.deepEqual(readdirSync(path.dirname(program)), ["zorv-ai"]);
});

test("download verifies and keeps the package; install then replaces the program", async () => {
  signature = b64(key("pkg.minisig"));
  const { rid } = await app.invoke("plugin:updater|check");
  const downloaded = await app.run(
    (rid) => {
      const id = window.__ZORV__.registerChannel(() => {});
      return window.__ZORV__.invoke("plugin:updater|download", { onEvent: `__CHANNEL__:${id}`, rid });
    },
    rid,
  );
  assert.equal(downloaded, null);
  assert.equal(programFile(), programBefore);
  await app.invoke("plugin:updater|install", { rid });
  assert.equal(programFile(), digest(packageBytes));
  copyFileSync(programPath, program);
});

test("a properly signed package replaces the program, with progress on the channel", async () => {
  signature = b64(key("pkg.minisig"));
  assert.equal(programFile(), programBefore);
  const { rid } = await app.invoke("plugin:updater|check");
  const result = await install(rid);
  assert.equal(result.ok, true, result.error);
  const [first, ...rest] = result.events;
  assert.deepEqual(first, { event: "Started", data: { contentLength: packageBytes.length } });
  assert.deepEqual(rest.at(-1), { event: "Finished" });
  const chunks = rest.slice(0, -1);
  assert.ok(chunks.length > 0 && chunks.every((e) => e.event === "Progress"));
  assert.equal(
    chunks.reduce((sum, e) => sum + e.data.chunkLength, 0),
    packageBytes.length,
  );
  assert.equal(programFile(), digest(packageBytes));
  assert.deepEqual(readdirSync(path.dirname(program)), ["zorv-ai"]);
});
