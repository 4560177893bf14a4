// Crash safety of the stored records: the real program is killed with SIGKILL at random moments
// while its page saves one interview record over and over and appends metrics lines, then the
// files on disk are checked: the record parses and is at least the last version the page had
// been told was saved, in full; every acknowledged metrics line is there, whole and on its own
// line, and nothing but the cut-short end of an unacknowledged append is broken.
// Several profiles run side by side, each killed many times over its own data folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { cpus } from "node:os";
import path from "node:path";
import { startApp, newProfile } from "./harness.mjs";

const KILLS = Number(process.env.ZORV_KILLS ?? 200);
const WORKERS = Math.max(2, Math.min(5, Math.floor(cpus().length / 3)));
const MAX_KILL_DELAY_MS = 300;
const RECORD_BYTES = 512 * 1024; // large, so that some kills land inside a record's write
const LINE_BYTES = 64 * 1024;
const DATE = "2026-03-07";
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The exact texts of version v; the page builds the same ones (pageLoop below).
const filler = (v, n) => `${v}.`.repeat(Math.ceil(n / (String(v).length + 1))).slice(0, n);
const recordText = (id, v) => JSON.stringify({ id, v, body: filler(v, RECORD_BYTES) });
const lineText = (v) => JSON.stringify({ v, pad: filler(v, LINE_BYTES) });

// Runs in the page: saves and appends version after version until the program dies, telling the
// test's server of each acknowledged one. The acknowledgements go over the network, not through
// the program's main thread, so when the kill comes is independent of when the program writes.
function pageLoop(id, date, from, recordBytes, lineBytes, ackUrl) {
  const filler = (v, n) => `${v}.`.repeat(Math.ceil(n / (String(v).length + 1))).slice(0, n);
  const ack = (kind, v) => fetch(`${ackUrl}/${kind}/${v}`, { method: "POST", mode: "no-cors" }).catch(() => {});
  (async () => {
    for (let v = from; ; v++) {
      await window.__ZORV__.invoke("session_save", { id, json: JSON.stringify({ id, v, body: filler(v, recordBytes) }) });
      ack("saved", v);
      await window.__ZORV__.invoke("append_metrics", { date, line: JSON.stringify({ v, pad: filler(v, lineBytes) }) });
      ack("appended", v);
    }
  })();
  return true;
}

// Collects the page's acknowledgements: the highest version of each kind, per profile.
async function startAckServer() {
  const acks = new Map();
  const server = createServer((req, res) => {
    const [, worker, kind, v] = req.url.split("/");
    const seen = acks.get(worker) ?? { saved: 0, appended: 0 };
    if (kind in seen) seen[kind] = Math.max(seen[kind], Number(v));
    acks.set(worker, seen);
    res.writeHead(204, { "access-control-allow-origin": "*" }).end();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    acked: (worker) => ({ ...(acks.get(String(worker)) ?? { saved: 0, appended: 0 }) }),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function sessionsDir(profile) {
  return path.join(profile, "data", "com.zorv.ai", "sessions");
}
function metricsFile(profile) {
  return path.join(profile, "data", "com.zorv.ai", "metrics", `${DATE}.jsonl`);
}

// The stored record's version, after checking it is whole and not older than `acked`.
function checkRecord(profile, id, acked) {
  const dir = sessionsDir(profile);
  const names = existsSync(dir) ? readdirSync(dir) : [];
  for (const name of names) assert.ok([`${id}.json`, `${id}.json.tmp`].includes(name), `unexpected file ${name}`);
  const file = path.join(dir, `${id}.json`);
  if (!existsSync(file)) {
    assert.ok(acked < 1, `version ${acked} was acknowledged but no record is stored`);
    return 0;
  }
  const text = readFileSync(file, "utf8");
  let v;
  assert.doesNotThrow(() => ({ v } = JSON.parse(text)), `the stored record does not parse (${text.length} bytes)`);
  assert.ok(v >= acked, `the stored record is version ${v}, older than the acknowledged ${acked}`);
  assert.equal(text, recordText(id, v), `version ${v} is not stored whole`);
  return v;
}

// Whether `line` is the start of the line of a version after `after`.
function isCutShort(line, after) {
  const numbered = /^\{"v":(\d+),/.exec(line);
  if (!numbered) return line.length > 0 && (/^\{"v":\d*$/.test(line) || '{"v":'.startsWith(line));
  const v = Number(numbered[1]);
  return v > after && lineText(v).startsWith(line);
}

// The versions of the metrics lines, after checking every line: whole lines parse and come in
// order; a broken one is the start of a later version's line (an append cut short by the kill).
function checkMetrics(profile, broken = []) {
  const file = metricsFile(profile);
  if (!existsSync(file)) return [];
  const lines = readFileSync(file, "utf8").split("\n");
  const versions = [];
  lines.forEach((line, i) => {
    if (line === "" && i === lines.length - 1) return;
    let v;
    try {
      ({ v } = JSON.parse(line));
    } catch {
      assert.ok(isCutShort(line, versions.at(-1) ?? 0), `metrics line ${i + 1} is neither whole nor cut short`);
      broken.push(i);
      return;
    }
    assert.equal(line, lineText(v), `metrics line ${i + 1} (version ${v}) is not whole`);
    assert.ok(v > (versions.at(-1) ?? 0), `metrics line ${i + 1} (version ${v}) is out of order`);
    versions.push(v);
  });
  return versions;
}

async function worker(index, kills, acks) {
  const profile = newProfile();
  const id = `kill-${index}`;
  // The test's server stands in for a model provider, so the page's policy lets it through.
  const settings = { providers: { deepseek: acks.url } };
  let next = 1;
  let savedEver = 0;
  const appendedAcks = [];
  let insideRecordWrite = 0;
  for (let k = 0; k < kills; k++) {
    const app = await startApp({ profile, settings });
    let acked;
    try {
      await app.waitFor(() => document.readyState === "complete" && !!window.__ZORV__, { interval: 20 });
      await app.run(pageLoop, id, DATE, next, RECORD_BYTES, LINE_BYTES, `${acks.url}/${index}`);
      await sleep(Math.random() * MAX_KILL_DELAY_MS);
      acked = acks.acked(index);
      process.kill(app.pid, "SIGKILL");
    } finally {
      await app.close();
    }
    savedEver = Math.max(savedEver, acked.saved);
    for (let v = Math.max(next, appendedAcks.length ? appendedAcks.at(-1) + 1 : 0); v <= acked.appended; v++)
      appendedAcks.push(v);
    const stored = checkRecord(profile, id, savedEver);
    if (existsSync(path.join(sessionsDir(profile), `${id}.json.tmp`))) insideRecordWrite++;
    const versions = checkMetrics(profile);
    next = Math.max(stored, versions.at(-1) ?? 0, savedEver) + 1;
  }
  const cutShort = [];
  const versions = new Set(checkMetrics(profile, cutShort));
  const lost = appendedAcks.filter((v) => !versions.has(v));
  assert.deepEqual(lost, [], "acknowledged metrics lines are missing");

  // The program itself reads the record back after all that, and appends on a line of its own.
  const app = await startApp({ profile, settings });
  try {
    const texts = await app.invoke("session_list");
    assert.equal(texts.length, 1);
    assert.equal(texts[0], recordText(id, checkRecord(profile, id, savedEver)));
    await app.invoke("append_metrics", { date: DATE, line: lineText(next) });
    assert.equal(checkMetrics(profile).at(-1), next);
  } finally {
    await app.close();
  }
  return { kills, saves: savedEver, appends: appendedAcks.length, insideRecordWrite, cutShortLines: cutShort.length };
}

test(`${KILLS} kills during saves and appends leave whole records and lines`, { timeout: 15 * 60_000 }, async () => {
  const share = (i) => Math.floor(KILLS / WORKERS) + (i < KILLS % WORKERS ? 1 : 0);
  const acks = await startAckServer();
  let results;
  try {
    results = await Promise.all(Array.from({ length: WORKERS }, (_, i) => worker(i, share(i), acks)));
  } finally {
    await acks.close();
  }
  console.log("per profile:", JSON.stringify(results));
  // The kills must have landed among the writes, not only before the first one.
  const total = (key) => results.reduce((sum, r) => sum + r[key], 0);
  assert.ok(total("saves") >= KILLS && total("appends") > 0, JSON.stringify(results));
});
