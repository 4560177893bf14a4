// Every window state of ../screens.mjs, in both themes and languages, checked the way a person
// relying on contrast, names and the keyboard would meet it: axe-core's contrast, name and focus
// rules find no serious or critical violation, and every focusable control shows a visible ring
// when it gets the keyboard focus.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { FakeBridge, startSession } from "./harness.mjs";
import { startBackendServer } from "../fakes/backendServer.mjs";
import { sampleConversations } from "../fixtures/conversations.mjs";
import { LANGUAGES, SETUPS, STATES, THEMES, clickControlNamed, typeInto } from "../screens.mjs";

const AXE_SOURCE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const AXE_RULES = [
  "color-contrast",
  "label",
  "label-title-only",
  "button-name",
  "link-name",
  "input-button-name",
  "select-name",
  "aria-input-field-name",
  "aria-toggle-field-name",
  "aria-command-name",
  "aria-dialog-name",
  "aria-hidden-focus",
  "nested-interactive",
  "scrollable-region-focusable",
  "tabindex",
];

let session;
let backend;
before(async () => {
  session = await startSession();
  backend = await startBackendServer();
});
after(async () => {
  await session?.close();
  await backend?.close();
});

// The shell's answers that the live panel needs: capture starts on the default output device.
const SHELL = {
  start_capture: { devices: ["remote: Speakers (48000Hz, 2ch)"] },
  stop_capture: null,
  capture_device_changed: false,
  set_tray_language: null,
};

/** A fake shell holding what the set-up `name` has stored. */
function bridgeFor(name, { theme, language }) {
  const setup = SETUPS[name];
  return new FakeBridge({
    settings: setup.backend ? { backendUrl: backend.url, backendPublishableKey: "sb_publishable_look_test_key00000000000000000" } : {},
    stores: { "settings.json": { migratedFromV0: true, settings: { ...setup.settings, theme, language } } },
    secrets: setup.secrets,
    records: setup.history ? Object.fromEntries(sampleConversations().map((r) => [r.id, JSON.stringify(r)])) : {},
    handlers: SHELL,
  });
}

async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.waitForTimeout(300);
}

function helpers(page) {
  const ui = {
    waitFor: (fn, arg) => page.waitForFunction(fn, arg, { timeout: 10000 }),
    async click(labels) {
      const names = [labels].flat();
      if (!(await page.evaluate(clickControlNamed, names))) throw new Error(`no visible control named ${names.join(" / ")}`);
      await settle(page);
    },
    async clickSelector(selector) {
      await page.waitForSelector(selector, { timeout: 10000 });
      await page.$eval(selector, (el) => el.click());
      await settle(page);
    },
    type: (selector, text) => page.evaluate(typeInto, { selector, text }),
  };
  return ui;
}

async function openState(state, variant) {
  const opened = await session.open({
    bridge: bridgeFor(state.setup, variant),
    localStorage: { zorv_theme: variant.theme, zorv_lang: variant.language },
  });
  const { page } = opened;
  await page.waitForFunction(
    ([light, lang]) =>
      document.getElementById("root")?.childElementCount > 0 &&
      document.documentElement.classList.contains("light") === light &&
      document.documentElement.lang === lang,
    [variant.theme === "light", variant.language === "en" ? "en" : "zh-CN"],
  );
  await settle(page);
  await state.show(helpers(page));
  return opened;
}

/** Serious and critical axe findings, one line per element. */
async function axeFindings(page) {
  await page.addScriptTag({ content: AXE_SOURCE });
  const violations = await page.evaluate(
    (rules) =>
      window.axe.run(document, { runOnly: { type: "rule", values: rules }, resultTypes: ["violations"] }).then((r) => r.violations),
    AXE_RULES,
  );
  return violations
    .filter((v) => v.impact === "serious" || v.impact === "critical")
    .flatMap((v) =>
      v.nodes.map(
        (n) => `${v.id}: ${n.target.join(" ")} — ${(n.failureSummary ?? "").split("\n").slice(1).join(" ").trim()} ${n.html.slice(0, 120)}`,
      ),
    );
}

/**
 * Focuses every visible focusable control as the keyboard would and lists those that do not show
 * the style's focus ring: a 2px solid accent outline 2px away.
 */
async function controlsWithoutRing(page) {
  await page.keyboard.press("Tab"); // keyboard modality, so focus() counts as keyboard focus
  return page.evaluate(() => {
    // The ring as it ends up, not a frame of a colour transition towards it.
    const still = document.createElement("style");
    still.textContent = "*, *::before, *::after { transition: none !important; }";
    document.head.append(still);
    const probe = document.createElement("span");
    probe.style.color = "var(--color-accent)";
    document.body.append(probe);
    const accent = getComputedStyle(probe).color;
    probe.remove();
    const focusable = [
      ...document.querySelectorAll(
        'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])',
      ),
    ].filter((el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== "hidden");
    const missing = [];
    for (const el of focusable) {
      el.focus();
      if (document.activeElement !== el) continue;
      const cs = getComputedStyle(el);
      const ring = [cs.outlineStyle, cs.outlineWidth, cs.outlineColor, cs.outlineOffset].join(" ");
      if (!el.matches(":focus-visible") || ring !== `solid 2px ${accent} 2px`) {
        const name = el.getAttribute("aria-label") || el.getAttribute("placeholder") || el.textContent?.trim().slice(0, 30);
        missing.push(`${el.tagName.toLowerCase()} "${name}": ${ring}`);
      }
    }
    still.remove();
    return missing;
  });
}

// The states are independent pages: run a few at a time.
describe("every window state, in both themes and languages", { concurrency: 6 }, () => {
  for (const theme of THEMES) {
    for (const language of LANGUAGES) {
      for (const state of STATES) {
        it(`${state.name} (${theme}, ${language}): readable, named and keyboard-visible`, async () => {
          const { page, errors, close } = await openState(state, { theme, language });
          try {
            const found = { axe: await axeFindings(page), withoutFocusRing: await controlsWithoutRing(page), errors };
            assert.deepEqual(found, { axe: [], withoutFocusRing: [], errors: [] });
          } finally {
            await close();
          }
        });
      }
    }
  }
});
