// Finding and resolving the relative module paths a page source names: static imports and
// re-exports, dynamic import() and `typeof import()`, Vitest's module mocks, and a style sheet's
// @import and source(). Shared by the import layer check and the folder regrouping.
import { existsSync, statSync } from "node:fs";
import path from "node:path";

const SCRIPT_SPECIFIER =
  /(\bfrom\s*|\bimport\s*\(\s*|\bimport\s+|\b(?:mock|doMock|unmock|doUnmock|importActual|importMock|requireActual)\s*(?:<[^>()]*>)?\s*\(\s*)(["'])(\.{1,2}(?:\/[^"'\n]*)?)\2/g;
const STYLE_SPECIFIER = /(@import\s+|\bsource\(\s*)(["'])(\.{1,2}(?:\/[^"'\n]*)?)\2/g;

const SCRIPT_EXTENSIONS = [".ts", ".tsx", ".mts", ".mjs", ".js", ".d.mts", ".d.ts"];

/** Calls `replace(specifier)` for every relative module path in `text`; returns the text with
 * each one replaced by the answer (an unchanged text when every answer is the specifier itself). */
export function mapSpecifiers(text, fileName, replace) {
  const pattern = fileName.endsWith(".css") ? STYLE_SPECIFIER : SCRIPT_SPECIFIER;
  return text.replace(pattern, (match, lead, quote, specifier) => `${lead}${quote}${replace(specifier)}${quote}`);
}

/** Every relative module path in `text`, in order. */
export function specifiers(text, fileName) {
  const found = [];
  mapSpecifiers(text, fileName, (specifier) => (found.push(specifier), specifier));
  return found;
}

const isFile = (p) => existsSync(p) && statSync(p).isFile();
const isDirectory = (p) => existsSync(p) && statSync(p).isDirectory();

/** The file a relative specifier names from `fromFile`, the way Vite and TypeScript find it (the
 * path itself, then with an extension, then a folder's index; a "?raw" query is left aside), or
 * null. `fileExists`/`dirExists` default to the disk. A style sheet's source() names a folder. */
export function resolveSpecifier(fromFile, specifier, { fileExists = isFile, dirExists = isDirectory } = {}) {
  const base = path.resolve(path.dirname(fromFile), specifier.replace(/\?.*$/, ""));
  if (fileExists(base)) return base;
  for (const extension of SCRIPT_EXTENSIONS) if (fileExists(base + extension)) return base + extension;
  for (const extension of SCRIPT_EXTENSIONS)
    if (fileExists(path.join(base, "index" + extension))) return path.join(base, "index" + extension);
  if (fromFile.endsWith(".css") && dirExists(base)) return base;
  return null;
}
