#!/usr/bin/env node
// The page's folders form layers: `base` (native bridge, logging, text, theme, helpers) at the
// bottom, the `services` the page talks to above it, and the features above those. A file may
// import from its own layer or a lower one, never upward, so the base and the services stay
// usable by every feature without pulling a feature along.
//
//   node ui/lint/importLayers.mjs ui/src     lists every upward import; exits 1 when there is one
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { resolveSpecifier, specifiers } from "./modulePaths.mjs";

/** The layers from the bottom up, by the first folder under src; every other path is a feature. */
export const LAYERS = ["base", "services"];

/** A path's layer (0 = base, 1 = services, 2 = feature) from its place relative to src. */
export function layerRank(relativePath) {
  const rank = LAYERS.indexOf(relativePath.split(/[\\/]/)[0]);
  return rank < 0 ? LAYERS.length : rank;
}

/** Every import in `files` (paths relative to `srcRoot`) that reaches a higher layer:
 * {file, specifier, target}. Imports of paths outside src (test fakes, configuration) count as
 * no layer. `read(file)` gives a file's text; `layerOf` may stand in for the folder rule. */
export function findUpwardImports({ srcRoot, files, read, layerOf = layerRank, resolveOptions }) {
  const upward = [];
  for (const file of files) {
    const own = layerOf(file);
    if (own >= LAYERS.length) continue;
    const absolute = path.join(srcRoot, file);
    for (const specifier of specifiers(read(file), file)) {
      const resolved = resolveSpecifier(absolute, specifier, resolveOptions);
      // A style sheet's source() folder is searched for class names, not imported.
      if (!resolved || statSync(resolved).isDirectory()) continue;
      const target = path.relative(srcRoot, resolved);
      if (target.startsWith("..")) continue;
      if (layerOf(target) > own) upward.push({ file, specifier, target });
    }
  }
  return upward;
}

/** The page sources under `srcRoot`, relative to it. */
export function sourceFiles(srcRoot) {
  return readdirSync(srcRoot, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile() && /\.(tsx?|mts|mjs|js|css)$/.test(entry.name))
    .map((entry) => path.relative(srcRoot, path.join(entry.parentPath, entry.name)));
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const srcRoot = path.resolve(process.argv[2] ?? "src");
  const upward = findUpwardImports({
    srcRoot,
    files: sourceFiles(srcRoot),
    read: (file) => readFileSync(path.join(srcRoot, file), "utf8"),
  });
  for (const { file, specifier, target } of upward) console.log(`${file}: "${specifier}" reaches up into ${target}`);
  if (upward.length > 0) {
    console.log(`${upward.length} import(s) from ${LAYERS.join(" or ")} into a higher layer`);
    process.exit(1);
  }
}
