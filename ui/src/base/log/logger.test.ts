import { describe, expect, it, vi } from "vitest";
import { Logger } from "./logger";
import { redact } from "./redact";

function spyConsole() {
  return {
    debug: vi.spyOn(console, "debug").mockImplementation(() => {}),
    info: vi.spyOn(console, "info").mockImplementation(() => {}),
    warn: vi.spyOn(console, "warn").mockImplementation(() => {}),
    error: vi.spyOn(console, "error").mockImplementation(() => {}),
    log: vi.spyOn(console, "log").mockImplementation(() => {}),
  };
}

describe("Logger", () => {
  it("drops DEBUG entries entirely", () => {
    const spies = spyConsole();
    new Logger("App").debug("hidden", { a: 1 });
    for (const spy of Object.values(spies)) expect(spy).not.toHaveBeenCalled();
  });

  it.each([
    ["info", "info", "\u2139\uFE0F INFO", "color: #4A90E2"],
    ["warn", "warn", "\u26A0\uFE0F WARN", "color: #F5A623"],
    ["error", "error", "\u274C ERROR", "color: #D0021B"],
    ["critical", "error", "\u{1F525} CRITICAL", "color: #FF0080"],
  ] as const)("writes %s on the %s channel", (method, channel, label, style) => {
    vi.useFakeTimers({ now: new Date("2026-03-04T05:06:07.089Z") });
    const spies = spyConsole();
    new Logger("STT")[method]("segment sent");
    expect(spies[channel]).toHaveBeenCalledTimes(1);
    expect(spies[channel]).toHaveBeenCalledWith(`%c[2026-03-04T05:06:07.089Z] ${label} [STT]: segment sent`, style);
    vi.useRealTimers();
  });

  it("omits the context brackets without a context", () => {
    const spies = spyConsole();
    new Logger().info("plain");
    expect(spies.info.mock.calls[0][0]).toMatch(/^%c\[[^\]]+\] \u2139\uFE0F INFO: plain$/);
  });

  it("writes redacted data as a second entry", () => {
    const spies = spyConsole();
    new Logger("Cloud").info("signed in", { accessToken: "eyJhbGciOi", user: "me" });
    expect(spies.info).toHaveBeenCalledTimes(2);
    expect(spies.info.mock.calls[1]).toEqual(["Data:", { accessToken: "eyJh****", user: "me" }]);
  });

  it("takes an Error second argument as the error, anything else as data", () => {
    const spies = spyConsole();
    const failure = new Error("boom");
    new Logger("LLM").error("stream failed", failure, { status: 500 });
    expect(spies.error.mock.calls.slice(1)).toEqual([
      ["Data:", { status: 500 }],
      ["Error:", failure],
      ["Stack:", failure.stack],
    ]);

    spies.error.mockClear();
    new Logger("LLM").error("bad reply", { status: 400 });
    expect(spies.error.mock.calls.slice(1)).toEqual([["Data:", { status: 400 }]]);
  });

  it("never throws to its caller", () => {
    spyConsole();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => new Logger("App").warn("cyclic", cyclic)).not.toThrow();
    vi.spyOn(console, "warn").mockImplementation(() => {
      throw new Error("console gone");
    });
    expect(() => new Logger("App").warn("console broken")).not.toThrow();
  });
});

describe("redact", () => {
  it.each<[string, unknown, unknown]>([
    ["long text under accessToken", { accessToken: "abcdefgh" }, { accessToken: "abcd****" }],
    ["refresh_token at depth", { a: { b: [{ refresh_token: "rt-123456" }] } }, { a: { b: [{ refresh_token: "rt-1****" }] } }],
    ["apiKey and api_key", { apiKey: "sk-live-1", API_KEY: "sk-live-2" }, { apiKey: "sk-l****", API_KEY: "sk-l****" }],
    ["secret in a longer key", { clientSecretValue: "hunter22" }, { clientSecretValue: "hunt****" }],
    ["exactly four characters stay", { password: "abcd" }, { password: "abcd" }],
    ["five characters are cut", { password: "abcde" }, { password: "abcd****" }],
    ["a number under token stays", { token: 123456789 }, { token: 123456789 }],
    ["other keys stay", { name: "a long harmless value" }, { name: "a long harmless value" }],
    [
      "an object under a secret key is walked",
      { token: { value: "x".repeat(10), kind: "bearer-long" } },
      { token: { value: "x".repeat(10), kind: "bearer-long" } },
    ],
    [
      "JSON round trip drops what JSON cannot hold",
      { when: new Date(0), skip: undefined, fn: () => 1 },
      { when: "1970-01-01T00:00:00.000Z" },
    ],
    ["an Error becomes an empty object", new Error("x"), {}],
    ["a bare string is not a key", "long-secret-text", "long-secret-text"],
  ])("%s", (_name, input, expected) => {
    expect(redact(input)).toEqual(expected);
  });

  it("does not touch the caller's object", () => {
    const data = { token: "abcdefgh" };
    redact(data);
    expect(data.token).toBe("abcdefgh");
  });
});
