// @vitest-environment node
// The upload as a real OpenAI-compatible server receives it.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startFakeSttServer, type FakeSttServer } from "../../../tests/fakes/sttServer.mjs";
import { createTranscriber, type TranscribeOptions } from "./transcribe";
import { DEFAULT_GLOSSARY_EN, DEFAULT_GLOSSARY_ZH } from "./prompt";

let server: FakeSttServer;
beforeAll(async () => {
  server = await startFakeSttServer();
});
afterAll(() => server.close());
beforeEach(() => {
  server.uploads.length = 0;
});

const silentLog = { debug() {}, warn() {} };

function transcriber() {
  return createTranscriber({
    fetch: (input, init) => fetch(input, init),
    endpoint: (provider) => `${server.url}/${provider}/audio/transcriptions`,
    glossaries: () => ({ zh: DEFAULT_GLOSSARY_ZH, en: DEFAULT_GLOSSARY_EN }),
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    isOnline: () => true,
    waitOnline: async () => {},
    log: silentLog,
  });
}

/** A tiny WAV: 44-byte header and 64 bytes of samples, including bytes above 0x7f. */
const wavBytes = Buffer.concat([
  Buffer.from("RIFF"),
  Buffer.alloc(40, 1),
  Buffer.from(Array.from({ length: 64 }, (_, i) => (i * 37) & 0xff)),
]);
const wavB64 = wavBytes.toString("base64");

const base: TranscribeOptions = { provider: "groq", apiKey: "gsk_test", language: "zh" };

describe("transcription upload", () => {
  it("sends the fields in order with the WAV as audio.wav and a Bearer key", async () => {
    server.replyText(" 我们用了分布试锁 ");
    const text = await transcriber()(wavB64, { ...base, hotwords: ["Kafka", "Redis"] });
    expect(text).toBe("我们用了分布式锁");

    const [upload] = server.uploads;
    expect(upload.method).toBe("POST");
    expect(upload.url).toBe("/groq/audio/transcriptions");
    expect(upload.headers.authorization).toBe("Bearer gsk_test");
    expect(upload.fields.map((f) => f.name)).toEqual(["file", "model", "response_format", "temperature", "prompt"]);
    const file = upload.field("file")!;
    expect(file.filename).toBe("audio.wav");
    expect(file.contentType).toBe("audio/wav");
    expect(file.bytes.equals(wavBytes)).toBe(true);
    expect(upload.field("model")!.value).toBe("whisper-large-v3-turbo");
    expect(upload.field("response_format")!.value).toBe("json");
    expect(upload.field("temperature")!.value).toBe("0");
    expect(upload.field("prompt")!.value).toBe(
      "以下是普通话的句子，使用简体中文。可能出现的词：Kafka、Redis、" + DEFAULT_GLOSSARY_ZH.join("、") + "。",
    );
  });

  it.each([
    [
      { language: "en", hotwords: ["gRPC", "gRPC", "Node.js"] },
      ["file", "model", "response_format", "temperature", "language", "prompt"],
      "gRPC, Node.js.",
    ],
    [{ language: "en" }, ["file", "model", "response_format", "temperature", "language", "prompt"], DEFAULT_GLOSSARY_EN.join(", ") + "."],
    [{ language: "auto", hotwords: ["Kafka"] }, ["file", "model", "response_format", "temperature"], undefined],
    [{ language: "en", strict: true }, ["file", "model", "response_format", "temperature", "language"], undefined],
    [{ language: "zh", strict: true }, ["file", "model", "response_format", "temperature"], undefined],
  ] as const)("language and prompt rules %j", async (options, names, prompt) => {
    server.reply({ body: { text: "ok then", segments: [] } });
    await transcriber()(wavB64, { ...base, ...options, hotwords: "hotwords" in options ? [...options.hotwords] : undefined });
    const [upload] = server.uploads;
    expect(upload.fields.map((f) => f.name)).toEqual(names);
    if ("strict" in options) expect(upload.field("response_format")!.value).toBe("verbose_json");
    if (names.includes("language" as never)) expect(upload.field("language")!.value).toBe("en");
    expect(upload.field("prompt")?.value).toBe(prompt);
  });

  it("uses each provider's model", async () => {
    await transcriber()(wavB64, { ...base, provider: "openai" });
    await transcriber()(wavB64, { ...base, provider: "zorv" });
    expect(server.uploads.map((u) => [u.url, u.field("model")!.value])).toEqual([
      ["/openai/audio/transcriptions", "whisper-1"],
      ["/zorv/audio/transcriptions", "zorv-stt"],
    ]);
  });

  it("retries once after a server error and keeps only reliable pieces in strict mode", async () => {
    server.reply(
      { status: 503, body: { error: { message: "busy" } } },
      {
        body: {
          text: "ignored",
          segments: [
            { text: " kept one ", avg_logprob: -0.2, no_speech_prob: 0.1, compression_ratio: 1.2 },
            { text: "made up", avg_logprob: -1.2 },
            { text: "quiet but sure", avg_logprob: -0.4, no_speech_prob: 0.7, compression_ratio: 1 },
            { text: "looping", avg_logprob: -0.1, compression_ratio: 2.5 },
          ],
        },
      },
    );
    expect(await transcriber()(wavB64, { ...base, strict: true })).toBe("kept one quiet but sure");
    expect(server.uploads).toHaveLength(2);
  });

  it("a dropped connection twice fails with the network text", async () => {
    server.reply({ drop: true }, { drop: true });
    await expect(transcriber()(wavB64, base)).rejects.toThrow("语音转写失败，请检查网络连接");
    expect(server.uploads).toHaveLength(2);
  });
});
