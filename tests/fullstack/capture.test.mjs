// Capture in the real program on the test session's sound server (PulseAudio or PipeWire's pulse
// server): speech played into the default sink (or the virtual microphone) reaches the page as
// level, speech and segment events.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { startApp } from "./harness.mjs";

const work = mkdtempSync(path.join(tmpdir(), "zorv-capture-"));
const question = path.join(work, "question.wav");
let speechMs = 0;
let app;

before(async () => {
  execFileSync("espeak-ng", ["-w", question, "What is your greatest strength?"]);
  speechMs = Number(execFileSync("soxi", ["-D", question]).toString()) * 1000;
  app = await startApp();
});
after(async () => {
  await app?.close();
  await setDefaultSink("speakers");
});

// Sets the default sink and waits until the sound server reports it.
async function setDefaultSink(name) {
  execFileSync("pactl", ["set-default-sink", name]);
  for (let i = 0; i < 100 && execFileSync("pactl", ["get-default-sink"]).toString().trim() !== name; i++) {
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Subscribes to the five events in the page and keeps what arrives.
function recordEvents() {
  return app.run(async () => {
    window.__events = [];
    for (const name of ["audio:level", "audio:speech_start", "audio:speech_pause", "audio:segment", "audio:error"]) {
      await window.__ZORV__.listen(name, (e) => window.__events.push({ event: e.event, ...e.payload, at: Date.now() }));
    }
  });
}

function wavInfo(b64) {
  const wav = Buffer.from(b64, "base64");
  return {
    riff: wav.toString("ascii", 0, 4),
    channels: wav.readUInt16LE(22),
    rate: wav.readUInt32LE(24),
    bits: wav.readUInt16LE(34),
    durationMs: ((wav.length - 44) / 2 / 16000) * 1000,
  };
}

async function speakAndCollect(device, source) {
  execFileSync("paplay", [`--device=${device}`, question]);
  return app.waitFor(
    (src) => {
      const seen = window.__events.filter((e) => e.source === src);
      return seen.some((e) => e.event === "audio:speech_pause") && seen.some((e) => e.event === "audio:segment")
        ? seen
        : null;
    },
    { timeout: 15000 },
    source,
  );
}

test("played speech becomes a segment of the other party", async () => {
  await recordEvents();
  const started = await app.invoke("start_capture", { options: { remote: true } });
  assert.equal(started.devices.length, 1);
  assert.match(started.devices[0], /^remote: Test_Speakers \(48000Hz, 2ch\)$/);
  assert.equal(await app.invoke("get_capture_status"), true);
  await assert.rejects(app.invoke("start_capture", { options: { remote: false, self: true } }), {
    message: "已经在采集中",
  });

  const events = await speakAndCollect("speakers", "remote");
  const kinds = events.map((e) => e.event);
  assert.ok(kinds.includes("audio:level"));
  const startAt = kinds.indexOf("audio:speech_start");
  const segmentAt = kinds.indexOf("audio:segment");
  const pauseAt = kinds.indexOf("audio:speech_pause");
  assert.ok(startAt >= 0 && startAt < segmentAt, `speech start before the segment: ${kinds.join(",")}`);
  assert.ok(pauseAt >= 0);
  const segments = events.filter((e) => e.event === "audio:segment");
  assert.equal(segments.length, 1, "one utterance, one segment");
  const wav = wavInfo(segments[0].wavB64);
  assert.deepEqual([wav.riff, wav.channels, wav.rate, wav.bits], ["RIFF", 1, 16000, 16]);
  // The segment holds the speech plus pre-roll and some of the silence that closed it.
  assert.ok(Math.abs(wav.durationMs - speechMs) < 900, `segment ${wav.durationMs} ms for ${speechMs} ms of speech`);
  assert.ok(segments[0].tsEnd - segments[0].tsStart >= wav.durationMs - 50);

  // stop_capture answers only after the run's last event is out.
  const lastBefore = await app.run(async () => {
    await window.__ZORV__.invoke("stop_capture");
    const n = window.__events.length;
    await new Promise((r) => setTimeout(r, 500));
    return { atStop: n, later: window.__events.length };
  });
  assert.equal(lastBefore.later, lastBefore.atStop, "no event after stop_capture replied");
  assert.equal(await app.invoke("get_capture_status"), false);
});

test("a change of the default output device is noticed", async () => {
  await app.invoke("start_capture", { options: null });
  assert.equal(await app.invoke("capture_device_changed"), false);
  execFileSync("pactl", ["set-default-sink", "speakers_alt"]);
  // PipeWire applies a new default a moment after pactl returns.
  assert.equal(await app.waitFor(() => window.__ZORV__.invoke("capture_device_changed"), { timeout: 2000, interval: 20 }), true);
  await app.invoke("stop_capture");
  await setDefaultSink("speakers");
});

test("the user's own voice from the microphone", async () => {
  await recordEvents();
  const started = await app.invoke("start_capture", { options: { remote: false, self: true } });
  assert.deepEqual(started.devices.map((d) => d.split(":")[0]), ["self"]);
  const events = await speakAndCollect("mic_feed", "self");
  const segment = events.find((e) => e.event === "audio:segment");
  assert.equal(wavInfo(segment.wavB64).rate, 16000);
  await app.invoke("stop_capture");
});
