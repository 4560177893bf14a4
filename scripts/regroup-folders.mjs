#!/usr/bin/env node
// Groups ui/src's folders by what they are: a shared base, the services the page talks to, and
// one folder per feature holding its logic and its views. Moves every folder of the table with
// `git mv`, then rewrites the relative import paths (and the paths that tests, scripts and notes
// name) so the tree builds as before; file contents change in nothing else. Finally checks that
// no base or service file imports from a feature.
//
//   scripts/regroup-folders.mjs           move and rewrite (the working tree must be clean)
//   scripts/regroup-folders.mjs --check   only show the plan and the upward imports it would have
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { findUpwardImports, layerRank, sourceFiles } from "../ui/lint/importLayers.mjs";
import { mapSpecifiers, resolveSpecifier } from "../ui/lint/modulePaths.mjs";

// old folder (or file) of ui/src -> new place. A feature's own logic folder gives the feature its
// name and stays where it is (live, answers, review, mock, history, knowledge, screenshot, account,
// phone, root); the folders of its views and helpers move into it. A file named on a line of its
// own goes its own way; the rest of its folder follows the folder's line.
const MOVES = [
  // The shared base: native bridge, logging, text, theme, styles, helpers.
  ["native", "base/native"],
  ["nativeErrors", "base/nativeErrors"],
  ["log", "base/log"],
  ["i18n", "base/i18n"],
  ["theme", "base/theme"],
  ["styles", "base/styles"],
  ["lib", "base/lib"],
  ["storedData", "base/storedData"],
  // The services the page talks to: model providers, transcription, the hosted backend, remote
  // configuration, prompts, the settings store and the global hotkeys.
  ["providers", "services/providers"],
  ["stt", "services/stt"],
  ["cloud", "services/cloud"],
  ["remoteConfig", "services/remoteConfig"],
  ["prompts", "services/prompts"],
  ["settings", "services/settings"],
  ["shortcuts", "services/shortcuts"],
  // Live listening.
  ["pipeline", "live/pipeline"],
  ["turns", "live/turns"],
  ["metrics", "live/metrics"],
  ["capture", "live/capture"],
  ["workspace", "live/workspace"],
  ["listeningControls", "live/listeningControls"],
  ["audioCheck", "live/audioCheck"],
  // Answers and the chat.
  ["answerView", "answers/answerView"],
  ["chat", "answers/chat"],
  // Reviews.
  ["scoredReview", "review/scoredReview"],
  ["reviewView", "review/reviewView"],
  ["reviewExport", "review/reviewExport"],
  ["rubric", "review/rubric"],
  // Mock interview, history, answer libraries, screenshot solving.
  ["mockScreen", "mock/mockScreen"],
  ["historyPanel", "history/historyPanel"],
  ["libraryEditor", "knowledge/libraryEditor"],
  ["screenshotPages", "screenshot/screenshotPages"],
  // Settings: the panel (after the store has moved out of the way), capture protection, the
  // usage dashboard and feedback, which only the panel shows.
  ["settingsPanel", "settings"],
  ["protection", "settings/protection"],
  ["usage", "settings/usage"],
  ["feedback", "settings/feedback"],
  // The application root: the update banner.
  ["update", "root/update"],
  // The components' test helper (mount, click), used by tests all over the page, the base's too.
  ["answerView/dom.testutil.tsx", "base/lib/dom.testutil.tsx"],
];

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const uiSrc = path.join(repo, "ui/src");
const checkOnly = process.argv.includes("--check");
const git = (...args) => execFileSync("git", args, { cwd: repo, encoding: "utf8" });
const fail = (message) => {
  console.error(message);
  process.exit(1);
};

// Where a path relative to ui/src goes (folders and files alike): the table's longest match.
function movedPath(relative) {
  let best = null;
  for (const [from, to] of MOVES)
    if ((relative === from || relative.startsWith(from + "/")) && (!best || from.length > best[0].length)) best = [from, to];
  return best ? best[1] + relative.slice(best[0].length) : relative;
}

for (const [from] of MOVES) if (!existsSync(path.join(uiSrc, from))) fail(`ui/src/${from} is not there: has the tree been regrouped already?`);
const oldFiles = sourceFilesAndAssets();
const newOf = new Map(oldFiles.map((file) => [file, movedPath(file)]));
const newFiles = new Set(newOf.values());
if (newFiles.size !== oldFiles.length) fail("two files would land on the same path");

// The page's files relative to ui/src, every kind (sources, Markdown, images).
function sourceFilesAndAssets() {
  return git("ls-files", "-z", "--", "ui/src")
    .split("\0")
    .filter(Boolean)
    .map((file) => path.relative(uiSrc, path.join(repo, file)));
}

// The new tree's files and folders, for resolving the rewritten paths before anything moves.
const newDirs = new Set();
for (const file of newFiles) for (let dir = path.dirname(file); dir !== "."; dir = path.dirname(dir)) newDirs.add(dir);
const inNewTree = {
  fileExists: (p) => isUnder(p, uiSrc) ? newFiles.has(path.relative(uiSrc, p)) : existsSync(p) && statSync(p).isFile(),
  dirExists: (p) => isUnder(p, uiSrc) ? newDirs.has(path.relative(uiSrc, p)) || p === uiSrc : existsSync(p) && statSync(p).isDirectory(),
};
function isUnder(p, folder) {
  const relative = path.relative(folder, p);
  return relative === "" || (!relative.startsWith("..") && !path.isAbsolute(relative));
}

// The text of a page file at its new place: every relative module path that named something
// before names the same thing from there.
const unresolved = [];
function rewriteModulePaths(oldFile, text) {
  const oldAbsolute = path.join(uiSrc, oldFile);
  const newAbsolute = path.join(uiSrc, newOf.get(oldFile));
  return mapSpecifiers(text, oldFile, (specifier) => {
    const resolved = resolveSpecifier(oldAbsolute, specifier);
    if (!resolved) {
      unresolved.push(`${oldFile}: "${specifier}"`);
      return specifier;
    }
    const [written, query = ""] = specifier.split(/(?=\?)/);
    // The file's new place, less what resolving added to the path as written (".tsx", "/index.ts").
    const added = resolved.slice(path.resolve(path.dirname(oldAbsolute), written).length);
    const resolvedTarget = isUnder(resolved, uiSrc) ? path.join(uiSrc, movedPath(path.relative(uiSrc, resolved))) : resolved;
    const target = resolvedTarget.slice(0, resolvedTarget.length - added.length);
    let rewritten = path.relative(path.dirname(newAbsolute), target) || ".";
    if (!rewritten.startsWith(".")) rewritten = "./" + rewritten;
    // A folder's index beside a file of the folder's name would be read as that file: say "index".
    if (resolveSpecifier(newAbsolute, rewritten, inNewTree) !== resolvedTarget) rewritten += "/index";
    if (resolveSpecifier(newAbsolute, rewritten, inNewTree) !== resolvedTarget) fail(`${oldFile}: cannot keep "${specifier}" pointing at the same file`);
    return rewritten + query;
  });
}

// Paths such as "ui/src/cloud/index.ts" or "/src/cloud/index.ts" in tests, scripts and notes. Outside
// ui/ a bare "src/..." names the native sources, so there only "ui/src/..." is taken, and a bare
// "src/..." only when the native tree has no such folder.
const NAMED_PATH = /(?<![\w.-])((?:ui\/)?src\/)([A-Za-z][\w-]*)((?:\/[\w.@-]+)*\/?)/g;
function rewriteNamedPaths(file, text) {
  const inUi = file.startsWith("ui/");
  return text.replace(NAMED_PATH, (match, prefix, folder, rest) => {
    if (!MOVES.some(([from]) => from === folder)) return match;
    if (!inUi && prefix === "src/" && existsSync(path.join(repo, "src", folder))) return match;
    if (!existsSync(path.join(uiSrc, folder, rest))) return match;
    return prefix + movedPath(folder + rest.replace(/\/$/, "")) + (rest.endsWith("/") ? "/" : "");
  });
}

// The plan, checked before anything moves.
const read = (file) => readFileSync(path.join(uiSrc, file), "utf8");
const plannedSources = sourceFiles(uiSrc);
const upward = findUpwardImports({ srcRoot: uiSrc, files: plannedSources, read, layerOf: (file) => layerRank(movedPath(file)) });
console.log("ui/src regrouped:");
for (const [from, to] of MOVES) console.log(`  ${from.padEnd(18)} -> ${to}`);
for (const { file, specifier } of upward) console.log(`upward import: ${movedPath(file)}: "${specifier}"`);
if (upward.length > 0) fail(`${upward.length} import(s) from the base or the services into a feature: mend them or the table first`);
if (checkOnly) process.exit(0);
if (git("status", "--porcelain").trim()) fail("the working tree has changes: commit or stash them first");

const newTexts = new Map();
for (const file of plannedSources) {
  const text = read(file);
  const rewritten = rewriteNamedPaths("ui/src/" + file, rewriteModulePaths(file, text));
  if (rewritten !== text) newTexts.set(movedPath(file), rewritten);
}
for (const line of unresolved) console.log(`left as it is (names no file): ${line}`);

// Tests, scripts, configurations and notes outside ui/src that name its paths.
const otherTexts = new Map();
const others = git("ls-files", "-z")
  .split("\0")
  .filter((file) => file && !file.startsWith("ui/src/") && !file.endsWith("package-lock.json") && file !== "scripts/regroup-folders.mjs")
  .filter((file) => /\.(mjs|js|ts|mts|json|html|md|sh|cmake|txt)$/.test(file) || path.basename(file) === "CMakeLists.txt");
for (const file of others) {
  const text = readFileSync(path.join(repo, file), "utf8");
  const rewritten = rewriteNamedPaths(file, text);
  if (rewritten !== text) otherTexts.set(file, rewritten);
}

for (const [, to] of MOVES) {
  const taken = existsSync(path.join(uiSrc, to)) && !MOVES.some(([movedAway]) => movedAway === to);
  if (taken) fail(`ui/src/${to} exists already`);
}

// Through a staging folder, so that a folder may take the place of one that moves away; a file
// named in the table leaves before the folder holding it.
const staging = path.join(uiSrc, ".regroup");
mkdirSync(staging);
const nestedFirst = MOVES.map((move, index) => ({ from: move[0], index })).sort((a, b) => b.from.length - a.from.length);
for (const { from, index } of nestedFirst) git("mv", path.join(uiSrc, from), path.join(staging, String(index)));
MOVES.forEach(([, to], index) => {
  const destination = path.join(uiSrc, to);
  if (existsSync(destination)) fail(`ui/src/${to} exists already`);
  mkdirSync(path.dirname(destination), { recursive: true });
  git("mv", path.join(staging, String(index)), destination);
});
rmSync(staging, { recursive: true });
for (const [file, text] of newTexts) writeFileSync(path.join(uiSrc, file), text);
for (const [file, text] of otherTexts) {
  writeFileSync(path.join(repo, file), text);
  console.log(`paths rewritten in ${file}`);
}

const after = findUpwardImports({ srcRoot: uiSrc, files: sourceFiles(uiSrc), read });
if (after.length > 0) fail(`${after.length} upward import(s) after the move`);
console.log("Done. Next: scripts/format.sh, then build and test, then commit the move on its own.");
