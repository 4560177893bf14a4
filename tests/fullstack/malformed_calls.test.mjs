// Calls the page could send that are malformed, wrongly typed or absurdly deep: each is sent to
// the real program, which must answer it with an error and go on answering afterwards.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { startApp, newProfile } from "./harness.mjs";

// Runs `body` with the real program, closing it afterwards whatever happened.
async function withApp(options, body) {
  const app = await startApp(options);
  try {
    await body(app);
  } finally {
    await app.close();
  }
}

// Posts a call's text straight to the native side, past the page-side script (which could not
// even stringify the deepest of these values), and answers the reply envelope.
function post(app, kind, arg) {
  return app.run(
    (kind, arg) => {
      const deep = (n) => "[".repeat(n) + "]".repeat(n);
      const texts = {
        raw: () => arg,
        call: () => JSON.stringify(arg),
        deepEmit: () => `{"cmd":"plugin:event|emit","args":{"event":"x","payload":${deep(arg)}}}`,
        deepStoreSet: () => `{"cmd":"plugin:store|set","args":{"rid":1,"key":"k","value":${deep(arg)}}}`,
        deepArgs: () => `{"cmd":"get_secret","args":${deep(arg)}}`,
      };
      const body = kind === "notText" ? new Uint8Array([0x7b, 0xff, 0xfe, 0x7d]) : texts[kind]();
      return fetch("/__call", { method: "POST", body, headers: { "X-Zorv-Call": "1" } }).then((r) => r.json());
    },
    kind,
    arg,
  );
}

const call = (cmd, args) => ["call", { cmd, args }];
const label = "main";
const tooDeep = /^malformed call: nested deeper than 256 levels$/;
// The argument error every command words the same way, ending with the reason.
const escape = (text) => text.replace(/[|()\[\]`.*+?^$]/g, "\\$&");
const argError = (cmd, key, reason) => new RegExp(`^${escape(`invalid args \`${key}\` for command \`${cmd}\`: ${reason}`)}$`);
const mismatch = (cmd, key, found, expected) => argError(cmd, key, `invalid type: ${found}, expected ${expected}`);
const missing = (cmd, key) => argError(cmd, key, `command ${cmd} missing required key ${key}`);

const setSize = "plugin:window|set_size";
const cases = [
  ["set_size with a word for the width", call(setSize, { label, value: { Logical: { width: "wide", height: 10 } } }), mismatch(setSize, "width", 'string "wide"', "a number")],
  ["set_size with a number for the size", call(setSize, { label, value: 5 }), mismatch(setSize, "value", "integer `5`", "a Logical or Physical size")],
  ["set_size with a list for the physical size", call(setSize, { label, value: { Physical: [1, 2] } }), missing(setSize, "width")],
  ["set_size without a value", call(setSize, { label }), missing(setSize, "value")],
  ["set_size of no pixels", call(setSize, { label, value: { Logical: { width: 0, height: 10 } } }), /^invalid window size$/],
  ["set_title with an object", call("plugin:window|set_title", { label, value: {} }), mismatch("plugin:window|set_title", "value", "map", "a string")],
  ["set_ignore_cursor_events with a number", call("plugin:window|set_ignore_cursor_events", { label, value: 1 }), mismatch("plugin:window|set_ignore_cursor_events", "value", "integer `1`", "a boolean")],
  ["listen with a numeric event", call("plugin:event|listen", { event: 5 }), mismatch("plugin:event|listen", "event", "integer `5`", "a string")],
  ["unlisten with a text id", call("plugin:event|unlisten", { event: "x", eventId: "1" }), mismatch("plugin:event|unlisten", "eventId", 'string "1"', "an integer")],
  ["emit without an event", call("plugin:event|emit", { payload: 1 }), missing("plugin:event|emit", "event")],
  ["store get with a text id", call("plugin:store|get", { rid: "1", key: "k" }), mismatch("plugin:store|get", "rid", 'string "1"', "an integer")],
  ["store set with a numeric key", call("plugin:store|set", { rid: 1, key: 5, value: 1 }), mismatch("plugin:store|set", "key", "integer `5`", "a string")],
  ["store load with a list for a path", call("plugin:store|load", { path: ["a"] }), mismatch("plugin:store|load", "path", "sequence", "a string")],
  [
    "store load with a path too long ever to save",
    call("plugin:store|load", { path: "n".repeat(300) }),
    argError("plugin:store|load", "path", "store path is too long to be saved (300 bytes)"),
  ],
  ["resources close with null", call("plugin:resources|close", { rid: null }), mismatch("plugin:resources|close", "rid", "null", "an integer")],
  ["open_url with a number", call("plugin:opener|open_url", { url: 5 }), mismatch("plugin:opener|open_url", "url", "integer `5`", "a string")],
  ["register with a number for the shortcuts", call("plugin:global-shortcut|register", { shortcuts: 5, handler: 1 }), mismatch("plugin:global-shortcut|register", "shortcuts", "integer `5`", "a sequence")],
  ["updater download with a text id", call("plugin:updater|download", { rid: "x", onEvent: "__CHANNEL__:1" }), mismatch("plugin:updater|download", "rid", 'string "x"', "an integer")],
  ["resolve_directory with a text directory", call("plugin:path|resolve_directory", { directory: "AppData" }), mismatch("plugin:path|resolve_directory", "directory", 'string "AppData"', "an integer")],
  ["join with a number among the paths", call("plugin:path|join", { paths: ["a", 5] }), mismatch("plugin:path|join", "paths", "integer `5`", "a string")],
  ["a granted command this program does not offer", call("plugin:menu|append", { rid: 1 }), /^plugin:menu\|append is not supported by this program$/],
  ["an own command with a list of arguments", call("set_secret", ["groq", "k"]), /^invalid args `name` for command `set_secret`/],
  ["start_capture with text options", call("start_capture", { options: "remote" }), /^invalid args `options` for command `start_capture`/],
  ["an emit payload 100,000 levels deep", ["deepEmit", 100000], tooDeep],
  ["a stored value 100,000 levels deep", ["deepStoreSet", 100000], tooDeep],
  ["arguments 1,000,000 levels deep", ["deepArgs", 1000000], tooDeep],
  ["text that is not JSON", ["raw", "{\"cmd\": "], /^malformed call$/],
  ["a message without a command name", ["raw", "{\"args\": {}}"], /^malformed call$/],
  ["a call that is not UTF-8 text", ["notText"], /^malformed call$/],
];

test("every malformed call is answered with an error and the program goes on", () =>
  withApp({}, async (app) => {
    for (const [name, [kind, arg], expected] of cases) {
      const reply = await post(app, kind, arg);
      assert.equal(reply.ok, false, `${name}: ${JSON.stringify(reply).slice(0, 200)}`);
      assert.match(reply.error, expected, name);
      assert.equal(await app.invoke("plugin:app|version"), "0.1.35", `still answering after: ${name}`);
    }
    // Nothing deep was stored: the settings store still saves and quits cleanly.
    const rid = await app.invoke("plugin:store|load", { path: "settings.json" });
    await app.invoke("plugin:store|set", { rid, key: "after", value: [[["fine"]]] });
    assert.equal(await app.invoke("plugin:store|save", { rid }), null);
    assert.deepEqual(JSON.parse(app.readDataFile("settings.json")).after, [[["fine"]]]);
    // The same path commands, well formed, answer.
    const appData = await app.invoke("plugin:path|resolve_directory", { directory: 14, path: "sessions" });
    assert.equal(appData, path.join(app.dataHome, "com.zorv.ai", "sessions"));
  }));

test("a window-state file with a value of the wrong type does not stop the start", async () => {
  const profile = newProfile();
  const folder = path.join(profile, "config", "com.zorv.ai");
  mkdirSync(folder, { recursive: true });
  writeFileSync(
    path.join(folder, ".window-state.json"),
    JSON.stringify({ main: { width: 420, height: 520, x: 30, y: 40, maximized: 1 } }),
  );
  await withApp({ profile }, async (app) => {
    assert.equal(await app.invoke("plugin:app|version"), "0.1.35");
    assert.equal(await app.invoke("plugin:window|is_maximized", { label }), false);
  });
});
