import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { installFakeShell, type FakeShell } from "../settings/fakeShell.testutil";
import { startScriptedServer, openAiEvent, openAiStream, OPENAI_DONE, type ScriptedServer } from "../../../tests/fakes/openaiServer.mjs";
import { geminiEvent } from "../../../tests/fakes/geminiServer.mjs";
import { streamChat, type ChatRequest, type FinishReason } from "./streamChat";
import { BusyError, StallError } from "./errors";

let server: ScriptedServer;
let shell: FakeShell;

beforeAll(async () => {
  server = await startScriptedServer();
  const url = server.url;
  shell = installFakeShell({
    backendUrl: url,
    providers: { deepseek: url, siliconflow: url, gemini: url, groq: url, openai: url },
  });
});
afterAll(async () => {
  shell.uninstall();
  await server.close();
});
afterEach(() => {
  server.reset();
  setUiLanguage("zh");
});

async function run(request: Partial<ChatRequest>) {
  let finish: FinishReason | undefined;
  let finishCalls = 0;
  const pieces: string[] = [];
  const stream = streamChat({
    provider: "deepseek",
    model: "deepseek-chat",
    apiKey: "sk-test",
    messages: [{ role: "user", content: "hi" }],
    onFinish: (reason) => {
      finish = reason;
      finishCalls++;
    },
    ...request,
  });
  for await (const piece of stream) pieces.push(piece);
  return { pieces, finish, finishCalls };
}

async function failure(request: Partial<ChatRequest>): Promise<Error> {
  try {
    await run(request);
  } catch (error) {
    return error as Error;
  }
  throw new Error("stream did not fail");
}

describe("OpenAI-style stream", () => {
  it("parses a data line split across network chunks (even inside a character) once, and stops at [DONE]", async () => {
    const bytes = Buffer.from(openAiEvent("你好，") + ": keep-alive\nevent: message\n" + openAiEvent("world"));
    const inChar = bytes.indexOf(Buffer.from("好")) + 1;
    server.queue({
      chunks: [
        bytes.subarray(0, inChar),
        bytes.subarray(inChar, inChar + 40),
        bytes.subarray(inChar + 40),
        "data: {oops\n\n",
        OPENAI_DONE,
        openAiEvent("after done"),
      ],
      delayMs: 15,
    });
    const { pieces, finish, finishCalls } = await run({});
    expect(pieces).toEqual(["你好，", "world"]);
    expect([finish, finishCalls]).toEqual(["stop", 1]);
  });

  it.each([
    ["length as the last finish reason", openAiStream(["a", "b"], "length"), ["a", "b"], "length"],
    ["a stream without [DONE]", [openAiEvent("a"), openAiEvent("b")], ["a", "b"], "stop"],
    ["a last line without a line break", [openAiEvent("a"), openAiEvent(undefined, "length").trim()], ["a"], "length"],
  ])("reports the finish reason of %s", async (_name, chunks, expectedPieces, expected) => {
    server.queue({ chunks, delayMs: 5 });
    const { pieces, finish } = await run({});
    expect(pieces).toEqual(expectedPieces);
    expect(finish).toBe(expected);
  });

  it("sends one merged, normalised request with the model's params and our auth header", async () => {
    server.queue({ chunks: openAiStream(["ok"]) });
    await run({
      provider: "groq",
      model: "openai/gpt-oss-120b",
      maxTokens: 200,
      json: true,
      headers: { "x-zorv-review-id": "r1", authorization: "Bearer stolen" },
      messages: [
        { role: "user", content: "one" },
        { role: "system", content: "S1" },
        { role: "user", content: "two" },
        { role: "system", content: "  " },
        { role: "assistant", content: "  " },
        { role: "user", content: [{ type: "image_url", image_url: { url: "data:image/png;base64,AAA" } }] },
      ],
    });
    const request = server.requests[0];
    expect(request.url).toBe("/openai/v1/chat/completions");
    expect(request.headers.authorization).toBe("Bearer sk-test");
    expect(request.headers["x-zorv-review-id"]).toBe("r1");
    expect(request.body).toEqual({
      model: "openai/gpt-oss-120b",
      messages: [
        { role: "system", content: "S1" },
        {
          role: "user",
          content: [
            { type: "text", text: "one\ntwo" },
            { type: "image_url", image_url: { url: "data:image/png;base64,AAA" } },
          ],
        },
      ],
      stream: true,
      temperature: 0.7,
      reasoning_effort: "low",
      max_tokens: 200,
      response_format: { type: "json_object" },
    });
  });
});

describe("Gemini stream", () => {
  it("maps the request and reports MAX_TOKENS as length", async () => {
    server.queue({ chunks: [geminiEvent(["He", "llo"]), geminiEvent([]), geminiEvent([" there"], "MAX_TOKENS")], delayMs: 5 });
    const { pieces, finish } = await run({
      provider: "gemini",
      model: "gemini-flash-latest",
      apiKey: "AIza-test",
      temperature: 0,
      maxTokens: 50,
      messages: [
        { role: "system", content: "be brief" },
        {
          role: "user",
          content: [
            { type: "text", text: "look" },
            { type: "image_url", image_url: { url: "data:image/jpeg;base64,QUJD" } },
          ],
        },
        { role: "assistant", content: "seen" },
        { role: "user", content: [{ type: "image_url", image_url: { url: "https://example.com/a.png" } }] },
      ],
    });
    expect(pieces).toEqual(["Hello", " there"]);
    expect(finish).toBe("length");
    const request = server.requests[0];
    expect(request.url).toBe("/v1beta/models/gemini-flash-latest:streamGenerateContent?alt=sse");
    expect(request.headers["x-goog-api-key"]).toBe("AIza-test");
    expect(request.body).toEqual({
      systemInstruction: { parts: [{ text: "be brief" }] },
      contents: [
        { role: "user", parts: [{ text: "look" }, { inline_data: { mime_type: "image/jpeg", data: "QUJD" } }] },
        { role: "model", parts: [{ text: "seen" }] },
        { role: "user", parts: [{ text: "https://example.com/a.png" }] },
      ],
      generationConfig: { temperature: 0, maxOutputTokens: 50 },
    });
  });
});

describe("stalls and aborts", () => {
  it("fails with StallError when nothing arrives for the idle time, though the connection stays open", async () => {
    server.queue({ chunks: [openAiEvent("partial")], hang: true });
    const pieces: string[] = [];
    const error = await (async () => {
      try {
        for await (const p of streamChat({
          provider: "deepseek",
          model: "deepseek-chat",
          apiKey: "k",
          messages: [{ role: "user", content: "q" }],
          idleTimeoutMs: 200,
        }))
          pieces.push(p);
      } catch (e) {
        return e as Error;
      }
    })();
    expect(pieces).toEqual(["partial"]);
    expect(error).toBeInstanceOf(StallError);
    expect(error!.name).toBe("StallError");
  });

  it("passes a caller abort through as the abort error, not as a stall", async () => {
    server.queue({ chunks: [openAiEvent("partial")], hang: true });
    const controller = new AbortController();
    const error = await (async () => {
      try {
        for await (const _ of streamChat({
          provider: "deepseek",
          model: "deepseek-chat",
          apiKey: "k",
          messages: [{ role: "user", content: "q" }],
          idleTimeoutMs: 5000,
          signal: controller.signal,
        })) {
          controller.abort();
        }
      } catch (e) {
        return e as Error;
      }
    })();
    expect(error?.name).toBe("AbortError");
  });
});

describe("status handling", () => {
  it("waits out a short Retry-After and retries once", async () => {
    server.queue({ status: 429, headers: { "retry-after": "1" }, body: {} }, { chunks: openAiStream(["late"]) });
    const started = Date.now();
    const { pieces } = await run({});
    expect(pieces).toEqual(["late"]);
    expect(Date.now() - started).toBeGreaterThanOrEqual(1250);
    expect(server.requests).toHaveLength(2);
  });

  it("fails at once with BusyError when Retry-After is above 8 s", async () => {
    server.queue({ status: 429, headers: { "retry-after": "10" }, body: {} });
    expect(await failure({})).toBeInstanceOf(BusyError);
    expect(server.requests).toHaveLength(1);
  });

  it("retries a cloud server error once, but not a third-party one", async () => {
    server.queue({ status: 503, body: "down" }, { chunks: openAiStream(["cloud ok"]) });
    const cloud = await run({ provider: "zorv", model: "zorv-answer", apiKey: "jwt" });
    expect(cloud.pieces).toEqual(["cloud ok"]);
    expect(server.requests[0].url).toBe("/functions/v1/zorv-api/chat/completions");

    setUiLanguage("en");
    server.queue({ status: 503, body: "down" }, { chunks: openAiStream(["never"]) });
    expect((await failure({})).message).toBe("DeepSeek server error (503). Please try again later");
    expect(server.requests).toHaveLength(3);
  });

  it.each([
    ["siliconflow", "zh", 401, "", "SiliconFlow（硅基流动）的 API Key 无效或已过期，请在设置中检查"],
    ["deepseek", "zh", 401, "", "DeepSeek 的 API Key 无效或已过期，请在设置中检查"],
    ["deepseek", "en", 400, '{"error":{"message":"bad temp"}}', "Bad request (DeepSeek): bad temp"],
    ["groq", "en", 403, "", "Groq denied access (403); the key may not have access to this model"],
    ["gemini", "zh", 404, '{"message":"no such model"}', "Google Gemini 找不到该模型或接口（404）：no such model"],
    ["deepseek", "en", 418, "x".repeat(300), `DeepSeek request failed (418): ${"x".repeat(200)}`],
    [
      "zorv",
      "en",
      402,
      '{"error":{"code":"quota_exhausted","message":"时长已用完"}}',
      "Zorv Cloud time is used up. Buy more time or switch to your own API key.",
    ],
    ["zorv", "zh", 400, '{"error":{"code":"bad_model","message":"模型不存在"}}', "模型不存在"],
  ])("%s in %s answering %i reads as plain text", async (provider, lang, status, body, expected) => {
    setUiLanguage(lang as "zh" | "en");
    server.queue({ status, body });
    const model = provider === "gemini" ? "gemini-pro-latest" : provider === "zorv" ? "zorv-answer" : "m";
    expect((await failure({ provider, model })).message).toBe(expected);
  });
});
