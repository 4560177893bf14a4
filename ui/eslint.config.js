// ESLint for the page. Its packages live in lint/ (own package.json and lock): typescript-eslint
// needs the classic TypeScript compiler, and this folder's "typescript" is the native TypeScript 7,
// which has no such interface.
import { createRequire } from "node:module";

const lintRequire = createRequire(new URL("./lint/package.json", import.meta.url));
const js = lintRequire("@eslint/js");
const globals = lintRequire("globals");
const reactHooks = lintRequire("eslint-plugin-react-hooks");
const tseslint = lintRequire("typescript-eslint");

export default tseslint.config(
  { ignores: ["dist/"] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: globals.browser },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
    },
  },
  {
    rules: {
      // A leading underscore marks a value that is there on purpose and not read.
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_", ignoreRestSiblings: true }],
    },
  },
  {
    // Each call builds a new formatter, which WebKit keeps long after: src/base/i18n/localeFormat.ts
    // has the same results from formatters made once.
    files: ["src/**/*.{ts,tsx}"],
    ignores: ["**/*.test.{ts,tsx}"],
    rules: {
      "no-restricted-properties": [
        "error",
        ...["toLocaleString", "toLocaleDateString", "toLocaleTimeString"].map((property) => ({
          property,
          message: "Use localeDateTime, localeDate, localeTime or localeNumber (base/i18n): they reuse one formatter.",
        })),
      ],
    },
  },
  {
    files: ["**/*.{js,mjs}", "*.config.ts", "**/*.test.{ts,tsx}", "**/*.testutil.{ts,tsx}", "tests/**"],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
  },
  // Every disable comment must still be needed.
  { linterOptions: { reportUnusedDisableDirectives: "error" } },
);
