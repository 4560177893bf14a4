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

const shot = (name, theme, language) => path.join(out, `${name}.${theme}.${language}.png`);
const names = new Set();
await forEachState({ only }, async (state, { theme, language }, app) => {
  await app.screenshot(shot(state.name, theme, language));
  names.add(state.name);
  console.log(shot(state.name, theme, language));
});

// One sheet per state, so a look at one image compares themes and languages.
for (const name of names) {
  const variants = THEMES.flatMap((theme) => LANGUAGES.map((language) => [theme, language]));
  const labelled = variants.flatMap(([theme, language]) => ["-label", `${theme} ${language}`, shot(name, theme, language)]);
  const sheet = path.join(out, `${name}.png`);
  execFileSync("montage", [...labelled, "-tile", `${variants.length}x1`, "-geometry", "+6+6", "-background", "#888", sheet]);
  console.log(sheet);
}
