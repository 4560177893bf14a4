// The real program and its store plugin, with a knowledge file it cannot use at start: whatever
// the user then edits, the original content stays on disk byte for byte (kept aside, or in place).
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { newProfile, programPath, startApp } from "./harness.mjs";

const apps = [];
after(async () => {
  for (const app of apps) await app.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const ORIGINAL = JSON.stringify({
  bases: [
    {
      id: "kb-mine",
      name: "Mine",
      updatedAt: 1,
      entries: [{ id: "k-1", question: "Why us?", answer: "Growth", tags: "", source: "manual", updatedAt: 1 }],
    },
  ],
});

/** A profile whose data folder holds `knowledge` as knowledge.json and English settings. */
function profileWith(knowledge) {
  const profile = newProfile();
  const dataDir = path.join(profile, "data", "com.zorv.ai");
  mkdirSync(dataDir, { recursive: true });
  writeFileSync(path.join(dataDir, "settings.json"), JSON.stringify({ migratedFromV0: true, settings: { language: "en" } }));
  writeFileSync(path.join(dataDir, "knowledge.json"), knowledge);
  return { profile, dataDir, file: path.join(dataDir, "knowledge.json") };
}

/** Creates a library the way a user does: Settings, the profile section, Manage libraries, New library. */
async function createLibraryInPage(app) {
  const click = (selector, text) =>
    app.waitFor(
      (s, t) => {
        const el = [...document.querySelectorAll(s)].find((e) => !t || e.textContent.trim() === t);
        return el && !el.disabled && (el.click(), true);
      },
      {},
      selector,
      text,
    );
  await click('button[aria-label="Settings"]');
  await click('[data-section="profile"]');
  await click("button", "Manage libraries");
  await click('[data-testid="new-library"]');
  await app.waitFor(() => [...document.querySelectorAll('[data-testid="library-chip"]')].some((c) => c.textContent.includes("Library")));
}

const toast = (app) => app.waitFor(() => document.querySelector('[data-testid="error-toast"]')?.textContent);

test("a knowledge file that is not JSON is kept aside byte for byte, named to the user, and a fresh one saved", async () => {
  const damaged = ORIGINAL.slice(0, 70);
  const { profile, dataDir, file } = profileWith(damaged);
  const app = await startApp({ profile });
  apps.push(app);
  await createLibraryInPage(app);
  const kept = readdirSync(dataDir).filter((name) => name.startsWith("knowledge.json.unreadable-"));
  assert.equal(kept.length, 1);
  assert.equal(readFileSync(path.join(dataDir, kept[0]), "utf8"), damaged);
  assert.match(await toast(app), new RegExp(`kept as ${kept[0].replace(/\./g, "\\.")}`));
  for (let i = 0; i < 50 && !(existsSync(file) && readFileSync(file, "utf8").includes("Library")); i++) await sleep(100);
  assert.deepEqual(JSON.parse(readFileSync(file, "utf8")).bases.map((l) => l.name), ["Library 1"]);
});

test("a knowledge file the program may not read stays as it is, and edits made meanwhile join it once it can", async () => {
  const { profile, file } = profileWith(ORIGINAL);
  chmodSync(file, 0o000);
  // The test runs as root, which reads any file: the program runs without that privilege.
  const program = path.join(profile, "zorv-ai-unprivileged");
  writeFileSync(program, `#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search '${programPath}' "$@"\n`);
  chmodSync(program, 0o755);
  const app = await startApp({ profile, program });
  apps.push(app);
  assert.match(await toast(app), /Couldn’t read your answer libraries yet; trying again/);

  await createLibraryInPage(app);
  await sleep(1000); // well past the 200 ms automatic save
  assert.equal(readFileSync(file, "utf8"), ORIGINAL);

  chmodSync(file, 0o644); // readable again: a later attempt reads it and saves the edit with it
  let saved;
  for (let i = 0; i < 200 && !(saved = readFileSync(file, "utf8")).includes("Library"); i++) await sleep(100);
  const bases = JSON.parse(saved).bases;
  assert.deepEqual(bases.map((l) => l.name), ["Mine", "Library 1"]);
  assert.deepEqual(bases[0], JSON.parse(ORIGINAL).bases[0]);
});
