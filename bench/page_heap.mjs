// The page's JavaScript heap per live turn, in Debian's Chromium (by hand, not in CI): the built
// page (ui/dist) with the fake bridge of the browser tests and a fake Groq, listening with both
// sources; each turn hands the page a speech start, levels, a pause and both sources' segments,
// and the answer streams in 8 lines. After each turn the heap is collected and its used size
// printed; at the turns given, a heap snapshot is written, and with two snapshots the growth
// between them by constructor.
//   node bench/page_heap.mjs [turns, default 40] [snapshot turns, e.g. 10,40] [out folder]
// Open the .heapsnapshot files in Chromium's DevTools (Memory) to follow the retainers.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { FakeBridge, startSession } from "../ui/tests/browser/harness.mjs";
import { silentWavB64 } from "../ui/tests/fakes/audio.mjs";
import { openLivePanel } from "../ui/tests/screens.mjs";
import { interviewSettings } from "../tests/fullstack/listening_app.mjs";
import { QUICK_LATENCY, questionProvider } from "./lib/live.mjs";
import { sleep } from "./lib/results.mjs";

const turns = Number(process.argv[2] ?? 40);
const snapshotTurns = (process.argv[3] ?? "").split(",").filter(Boolean).map(Number);
const out = process.argv[4] ?? "/tmp/zorv-page-heap";
const TURN_MS = 2500;
const SPEECH_MS = 1500;

/** Self size and count per node type and name of a heap snapshot file. */
function sizesByConstructor(file) {
  const { snapshot, nodes, strings } = JSON.parse(readFileSync(file, "utf8"));
  const fields = snapshot.meta.node_fields;
  const types = snapshot.meta.node_types[0];
  const [type, name, size] = ["type", "name", "self_size"].map((f) => fields.indexOf(f));
  const sizes = new Map();
  for (let i = 0; i < nodes.length; i += fields.length) {
    const kind = types[nodes[i + type]];
    const key = /string/.test(kind) || kind === "code" ? kind : `${kind} ${strings[nodes[i + name]].slice(0, 80)}`;
    const entry = sizes.get(key) ?? { count: 0, bytes: 0 };
    entry.count += 1;
    entry.bytes += nodes[i + size];
    sizes.set(key, entry);
  }
  return sizes;
}

function printGrowth(earlier, later) {
  const [a, b] = [sizesByConstructor(earlier), sizesByConstructor(later)];
  const rows = [...b].map(([key, { count, bytes }]) => ({ key, count: count - (a.get(key)?.count ?? 0), bytes: bytes - (a.get(key)?.bytes ?? 0) }));
  rows.sort((x, y) => y.bytes - x.bytes);
  console.log(`growth from ${earlier} to ${later} (bytes, objects, type and name):`);
  for (const row of rows.slice(0, 30)) console.log(`${String(row.bytes).padStart(10)} ${String(row.count).padStart(7)}  ${row.key}`);
}

mkdirSync(out, { recursive: true });
const server = await questionProvider(QUICK_LATENCY);
const session = await startSession();
try {
  const bridge = new FakeBridge({
    settings: { providers: { groq: server.url } },
    secrets: { groq: "gsk-test-key" },
    stores: { "settings.json": { migratedFromV0: true, settings: interviewSettings({ recordSelf: true, recordSelfConsentAt: 1 }) } },
    handlers: {
      start_capture: { devices: ["remote: Speakers (48000Hz, 2ch)", "self: Mic (16000Hz, 1ch)"] },
      stop_capture: null,
      capture_device_changed: false,
      get_capture_status: true,
      append_metrics: null,
      set_tray_language: null,
    },
  });
  const { page, errors } = await session.open({ bridge, localStorage: { zorv_lang: "en" } });
  const cdp = await page.context().newCDPSession(page);
  await page.waitForFunction(openLivePanel);
  await page.waitForFunction(() => {
    if (document.querySelector('[data-testid="app-root"]')?.dataset.settingsReady !== "true") return false;
    const start = document.querySelector('[data-testid="preflight-start"]');
    if (!start || start.disabled) return false;
    start.click();
    return true;
  });
  await bridge.waitForListener("audio:segment");

  const usedHeap = async () => {
    await cdp.send("HeapProfiler.collectGarbage");
    return (await cdp.send("Runtime.getHeapUsage")).usedSize;
  };
  const writeSnapshot = async (file) => {
    const chunks = [];
    const onChunk = ({ chunk }) => chunks.push(chunk);
    cdp.on("HeapProfiler.addHeapSnapshotChunk", onChunk);
    await cdp.send("HeapProfiler.collectGarbage");
    await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
    cdp.off("HeapProfiler.addHeapSnapshotChunk", onChunk);
    writeFileSync(file, chunks.join(""));
  };

  const wavB64 = silentWavB64(SPEECH_MS);
  const start = await usedHeap();
  console.log(JSON.stringify({ turn: 0, heapKiB: Math.round(start / 1024) }));
  const snapshots = [];
  for (let turn = 1; turn <= turns; turn++) {
    const end = Date.now();
    const from = end - SPEECH_MS;
    await bridge.emit("audio:speech_start", { source: "remote", ts: from });
    for (let i = 0; i < 10; i++) {
      await bridge.emit("audio:level", { source: "remote", rms: 0.05 + i / 100 });
      await bridge.emit("audio:level", { source: "self", rms: 0.01 });
    }
    await bridge.emit("audio:speech_pause", { source: "remote", ts: end });
    for (const [source, id] of [["remote", 2 * turn], ["self", 2 * turn + 1]]) {
      await bridge.emit("audio:segment", { source, segId: id, tsStart: from, tsEnd: end, wavB64 });
    }
    await sleep(TURN_MS);
    const used = await usedHeap();
    const domNodes = await page.evaluate(() => document.getElementsByTagName("*").length);
    console.log(JSON.stringify({ turn, heapKiB: Math.round(used / 1024), domNodes }));
    if (snapshotTurns.includes(turn)) {
      const file = `${out}/turn${turn}.heapsnapshot`;
      await writeSnapshot(file);
      snapshots.push(file);
    }
  }
  console.log(JSON.stringify({ chatRequests: server.requestsTo("/openai/v1/chat/completions").length, pageErrors: errors.map(String) }));
  if (snapshots.length >= 2) printGrowth(snapshots[0], snapshots.at(-1));
} finally {
  await session.close();
  await server.close();
}
