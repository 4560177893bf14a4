import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../settings/fakeShell.testutil";
import { startScriptedServer, type ScriptedServer } from "../../../tests/fakes/openaiServer.mjs";

let server: ScriptedServer;
let shell: FakeShell;

beforeAll(async () => {
  server = await startScriptedServer();
  shell = installFakeShell({ backendUrl: server.url });
});
afterAll(async () => {
  shell.uninstall();
  await server.close();
});
beforeEach(() => {
  server.reset();
  localStorage.clear();
});

/** The module as at page start, reading whatever the cache holds now. */
async function freshModule() {
  vi.resetModules();
  return import("./index");
}

describe("remote configuration", () => {
  it("serves the cached copy until the fetch answers, then the fetched one", async () => {
    localStorage.setItem("zorv_remote_config", JSON.stringify({ "interview.persona": "cached persona" }));
    const remote = await freshModule();
    server.queue({ status: 200, body: { config: { "interview.persona": "fresh persona" } } });
    const fetching = remote.fetchRemoteConfig();
    expect(remote.remoteString("interview.persona", "built-in")).toBe("cached persona");
    await fetching;
    expect(remote.remoteString("interview.persona", "built-in")).toBe("fresh persona");
    expect(JSON.parse(localStorage.getItem("zorv_remote_config")!)).toEqual({ "interview.persona": "fresh persona" });
    expect(server.requests[0]).toMatchObject({ url: "/functions/v1/zorv-api/config" });
    expect(server.requests[0].headers["x-app-version"]).toBe("1.2.3");
    expect(server.requests[0].headers.authorization).toBeUndefined();
  });

  it.each([
    ["a null config", { status: 200, body: { config: null } }],
    ["a body without config", { status: 200, body: { other: 1 } }],
    ["a list as config", { status: 200, body: { config: ["x"] } }],
    ["a server error", { status: 503, body: {} }],
    ["an unparsable body", { status: 200, body: "not json" }],
  ])("keeps the cached copy after %s", async (_name, plan) => {
    const cached = JSON.stringify({ "stt.glossary.en": ["Kafka"] });
    localStorage.setItem("zorv_remote_config", cached);
    const remote = await freshModule();
    server.queue(plan);
    await remote.fetchRemoteConfig();
    expect(remote.remoteList("stt.glossary.en", ["default"])).toEqual(["Kafka"]);
    expect(localStorage.getItem("zorv_remote_config")).toBe(cached);
  });

  it.each([
    ["classifier.systemPrompt", "   \n", "string"],
    ["interview.rules", 42, "string"],
    ["stt.glossary.zh", [], "list"],
    ["stt.glossary.zh", ["术语", 3], "list"],
    ["stt.glossary.en", "Kafka", "list"],
  ])("falls back to the built-in value when %s holds %j", async (key, value, kind) => {
    localStorage.setItem("zorv_remote_config", JSON.stringify({ [key]: value }));
    const remote = await freshModule();
    if (kind === "string") expect(remote.remoteString(key, "built-in")).toBe("built-in");
    else expect(remote.remoteList(key, ["built-in"])).toEqual(["built-in"]);
  });

  it("reads an unreadable cache as empty", async () => {
    localStorage.setItem("zorv_remote_config", "{broken");
    const remote = await freshModule();
    expect(remote.remoteString("interview.persona", "built-in")).toBe("built-in");
  });
});
