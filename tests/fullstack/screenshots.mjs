// Writes PNGs of the real window's main states (ui/tests/screens.mjs) in both themes and
// languages: OUT/<state>.<theme>.<language>.png, plus OUT/<state>.png with the four side by side.
// Run through scripts/screenshots.sh, which builds the program and provides the test session.
//   node tests/fullstack/screenshots.mjs OUT [STATE-PREFIX ...]
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { LANGUAGES, THEMES } from "../../ui/tests/screens.mjs";
import { forEachState } from "./screens.mjs";

const [out, ...only] = process.argv.slice(2);
if (!out) {
  console.error("usage: node tests/fullstack/screenshots.mjs OUT [STATE-PREFIX ...]");
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const shots = new Map(); // state -> files in theme, language order
await forEachState({ only }, async (state, { theme, language }, app) => {
  const file = path.join(out, `${state.name}.${theme}.${language}.png`);
  await app.screenshot(file);
  shots.set(state.name, [...(shots.get(state.name) ?? []), file]);
  console.log(file);
});

// One sheet per state, so a look at one image compares themes and languages.
for (const [name, files] of shots) {
  const sheet = path.join(out, `${name}.png`);
  const labelled = files.flatMap((file, i) => [
    "-label",
    `${THEMES[Math.floor(i / LANGUAGES.length)]} ${LANGUAGES[i % LANGUAGES.length]}`,
    file,
  ]);
  execFileSync("montage", [...labelled, "-tile", `${files.length}x1`, "-geometry", "+6+6", "-background", "#888", sheet]);
  console.log(sheet);
}
