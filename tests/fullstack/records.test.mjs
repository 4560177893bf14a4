// Secrets, interview records and metrics called from the page of the real program land in the
// Secret Service and in the data folder.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";
import path from "node:path";
import { startApp } from "./harness.mjs";

let app;
after(() => app?.close());

test("records, metrics and secrets from the page", async () => {
  app = await startApp();

  await app.invoke("session_save", { id: "conv-1", json: '{"id":"conv-1","updatedAt":1}' });
  await app.invoke("session_save", { id: "conv-1", json: '{"id":"conv-1","updatedAt":2}' });
  assert.equal(app.readDataFile("sessions", "conv-1.json"), '{"id":"conv-1","updatedAt":2}');
  assert.deepEqual(await app.invoke("session_list"), ['{"id":"conv-1","updatedAt":2}']);
  await assert.rejects(app.invoke("session_save", { id: "../x", json: "{}" }), { message: "Invalid session id: ../x" });
  await app.invoke("session_delete", { id: "conv-1" });
  assert.deepEqual(await app.invoke("session_list"), []);

  await app.invoke("append_metrics", { date: "2026-12-31", line: '{"turn":1}' });
  await app.invoke("append_metrics", { date: "2026-12-31", line: '{"turn":2}' });
  assert.equal(app.readDataFile("metrics", "2026-12-31.jsonl"), '{"turn":1}\n{"turn":2}\n');
  await assert.rejects(app.invoke("append_metrics", { date: "2026/12/31", line: "{}" }), {
    message: "Invalid date: 2026/12/31",
  });
  assert.deepEqual(readdirSync(path.join(app.dataHome, "com.zorv.ai", "metrics")), ["2026-12-31.jsonl"]);

  // The session's keyring is shared with the other tests: start from a known state.
  await app.invoke("set_secret", { name: "siliconflow", value: "" });
  assert.equal(await app.invoke("get_secret", { name: "siliconflow" }), null);
  await app.invoke("set_secret", { name: "siliconflow", value: "  sk-test-value  " });
  assert.equal(await app.invoke("get_secret", { name: "siliconflow" }), "sk-test-value");
  // The value is in the desktop's credential store, under the program's service.
  const stored = execFileSync("secret-tool", ["lookup", "service", "com.zorv.ai", "user", "siliconflow"]).toString();
  assert.equal(stored, "sk-test-value");
  await app.invoke("set_secret", { name: "siliconflow", value: "" });
  assert.equal(await app.invoke("get_secret", { name: "siliconflow" }), null);
  await assert.rejects(app.invoke("get_secret", { name: "Groq" }), { message: "Unknown secret name: Groq" });
});
