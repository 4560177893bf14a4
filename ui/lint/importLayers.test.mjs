import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { findUpwardImports, sourceFiles } from "./importLayers.mjs";

// A small page: one file per layer that others import, and one importing file per case.
const TARGETS = {
  "base/log/index.ts": "export const log = 1;",
  "services/cloud/index.ts": "export const cloud = 1;",
  "live/controller.ts": "export const controller = 1;",
  "live/legal.md": "text",
  "live/panel.css": ".panel {}",
  "App.tsx": "export const App = 1;",
};

// [case, importing file, its text, the upward targets expected]
const CASES = [
  ["base importing a feature", "base/a.ts", 'import { controller } from "../live/controller";', ["live/controller.ts"]],
  ["base importing a service", "base/b.ts", 'export { cloud } from "../services/cloud";', ["services/cloud/index.ts"]],
  ["base importing the top-level app", "base/c.ts", 'import { App } from "../App";', ["App.tsx"]],
  [
    "a service importing a feature by dynamic import",
    "services/d.ts",
    'const m = await import("../live/controller");',
    ["live/controller.ts"],
  ],
  ["a service's test mocking a feature", "services/e.test.ts", 'vi.mock("../live/controller", () => ({}));', ["live/controller.ts"]],
  ["a type-only import of a feature", "services/f.ts", 'type M = typeof import("../live/controller");', ["live/controller.ts"]],
  ["a raw text import from a feature", "services/g.ts", 'import text from "../live/legal.md?raw";', ["live/legal.md"]],
  ["a service importing the base and a service", "services/h.ts", 'import "../base/log";\nimport { cloud } from "./cloud";', []],
  ["a feature importing every layer", "live/i.ts", 'import { log } from "../base/log";\nimport { cloud } from "../services/cloud";', []],
  ["an import outside the page's sources", "base/j.ts", 'import { fake } from "../../tests/fakes/x.mjs";', []],
  ["a path-like string that is no import", "base/k.ts", 'const hint = "../live/controller";', []],
  ["an import that names nothing", "base/l.ts", 'import { gone } from "../live/gone";', []],
];

let root;
before(() => {
  root = mkdtempSync(path.join(tmpdir(), "layers-"));
  for (const [file, text] of [...Object.entries(TARGETS), ...CASES.map(([, file, text]) => [file, text])]) {
    mkdirSync(path.dirname(path.join(root, file)), { recursive: true });
    writeFileSync(path.join(root, file), text);
  }
});
after(() => rmSync(root, { recursive: true, force: true }));

describe("upward imports", () => {
  for (const [name, file, , expected] of CASES) {
    it(name, () => {
      const found = findUpwardImports({ srcRoot: root, files: [file], read: (f) => readFileSync(path.join(root, f), "utf8") });
      assert.deepEqual(
        found.map((f) => f.target),
        expected,
      );
    });
  }

  it("walks every source of the tree, style sheets included", () => {
    writeFileSync(path.join(root, "base/style.css"), '@import "tailwindcss" source("..");\n@import "../live/panel.css";');
    const files = sourceFiles(root);
    assert.ok(files.includes("base/style.css") && files.includes("live/controller.ts"));
    assert.ok(!files.includes("live/legal.md"));
    const found = findUpwardImports({ srcRoot: root, files, read: (f) => readFileSync(path.join(root, f), "utf8") });
    // The folder source() searches for class names is no import; the feature's sheet is.
    assert.deepEqual(
      found.filter((f) => f.file === "base/style.css").map((f) => f.target),
      ["live/panel.css"],
    );
  });
});
