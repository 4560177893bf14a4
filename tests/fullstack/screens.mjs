// The real program in the window states of ui/tests/screens.mjs: the set-ups those states name,
// built with real stored files and fake remote services, and the `ui` helpers driven through
// WebDriver. Used by scripts/screenshots.sh and the layout test.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { startApp, newProfile } from "./harness.mjs";
import { fakeProvider } from "./listening_app.mjs";
import { startBackendServer } from "../../ui/tests/fakes/backendServer.mjs";
import { sampleConversations } from "../../ui/tests/fixtures/conversations.mjs";
import { LANGUAGES, SETUPS, THEMES, clickControlNamed, statesMatching, typeInto } from "../../ui/tests/screens.mjs";

/** Starts the program in the set-up `name` for one theme and language: { app, close }. */
export async function startSetup(name, { theme, language }) {
  const setup = SETUPS[name];
  const groq = await fakeProvider({ transcripts: [], verdict: { isQuestion: false } });
  const backend = setup.backend ? await startBackendServer() : null;
  const app = await launch({
    theme,
    language,
    page: setup.settings,
    records: setup.history ? sampleConversations() : [],
    secrets: setup.secrets,
    deployment: {
      providers: { groq: groq.url },
      ...(backend && { backendUrl: backend.url, backendPublishableKey: "sb_publishable_screens_test_key0000000000000" }),
    },
  }).catch(async (error) => {
    await groq.close();
    await backend?.close();
    throw error;
  });
  return {
    app,
    async close() {
      await app.close();
      await groq.close();
      await backend?.close();
    },
  };
}

/**
 * Starts the program with the page settings `page` (plus theme and language), the conversation
 * `records`, deployment settings `deployment` and credential-store `secrets`.
 */
export async function launch({ theme, language, page = {}, records = [], deployment, secrets = {} }) {
  const profile = newProfile();
  const dataDir = path.join(profile, "data", "com.zorv.ai");
  mkdirSync(path.join(dataDir, "sessions"), { recursive: true });
  writeFileSync(path.join(dataDir, "settings.json"), JSON.stringify({ migratedFromV0: true, settings: { ...page, theme, language } }));
  for (const record of records) writeFileSync(path.join(dataDir, "sessions", `${record.id}.json`), JSON.stringify(record));
  const app = await startApp({ profile, settings: deployment });
  try {
    for (const [name, value] of Object.entries(secrets)) await app.invoke("set_secret", { name, value });
    // The stored copies of theme and language hold from the first paint of every later load.
    await app.run((t, l) => (localStorage.setItem("zorv_theme", t), localStorage.setItem("zorv_lang", l), true), theme, language);
    return app;
  } catch (error) {
    await app.close();
    throw error;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Reloads the page and waits until it shows `theme` and `language` with its fonts loaded. */
export async function reload(app, { theme, language }, settleMs = SETTLE_MS) {
  const href = await app.run(() => location.href);
  await app.navigate(href);
  await app.waitFor(
    (light, lang) =>
      document.getElementById("root")?.childElementCount > 0 &&
      document.documentElement.classList.contains("light") === light &&
      document.documentElement.lang === lang &&
      document.fonts.status === "loaded",
    { timeout: 15000 },
    theme === "light",
    language === "en" ? "en" : "zh-CN",
  );
  await settle(app, settleMs);
}

// Dialogs fade and scale in within 0.2 s; screenshots wait a little longer so every frame is still.
const SETTLE_MS = 400;

async function settle(app, ms) {
  await app.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await sleep(ms);
}

/**
 * Waits until the page is as wide as the window and has drawn at that width: a window that has
 * just widened (split view) reports its new size to the page a moment later.
 */
async function laidOutAtWindowWidth(app) {
  await app.waitFor(
    async () => {
      const invoke = window.__ZORV__.invoke;
      const [size, scale] = await Promise.all([
        invoke("plugin:window|inner_size", { label: "main" }),
        invoke("plugin:window|scale_factor", { label: "main" }),
      ]);
      return Math.round(size.width / scale) === window.innerWidth;
    },
    { timeout: 10000 },
  );
  await settle(app, 0);
}

/** The `ui` helpers of ui/tests/screens.mjs for the real program. */
export function helpers(app, settleMs = SETTLE_MS) {
  const ui = {
    waitFor: (fn, arg) => app.waitFor(fn, { timeout: 10000 }, arg),
    async click(labels) {
      const names = [labels].flat();
      if (!(await app.run(clickControlNamed, names))) throw new Error(`no visible control named ${names.join(" / ")}`);
      await settle(app, settleMs);
    },
    async clickSelector(selector) {
      await ui.waitFor((s) => document.querySelector(s), selector);
      await app.run((s) => document.querySelector(s).click(), selector);
      await settle(app, settleMs);
    },
    type: (selector, text) => app.run(typeInto, { selector, text }),
  };
  return ui;
}

/**
 * Runs `visit(state, variant, app)` for every state matching `only` (name prefixes; all when
 * empty) in every theme and language. Each variant runs in programs of its own, all variants at
 * once; each set-up starts once per variant. `settleMs` is the pause after each step.
 */
export async function forEachState({ only = [], themes = THEMES, languages = LANGUAGES, settleMs = SETTLE_MS } = {}, visit) {
  const states = statesMatching(only);
  const setups = [...new Set(states.map((s) => s.setup))];
  const variants = themes.flatMap((theme) => languages.map((language) => ({ theme, language })));
  const results = await Promise.allSettled(
    variants.map(async (variant) => {
      for (const setup of setups) {
        const { app, close } = await startSetup(setup, variant);
        try {
          for (const state of states.filter((s) => s.setup === setup)) {
            await reload(app, variant, settleMs);
            try {
              await state.show(helpers(app, settleMs));
            } catch (error) {
              throw new Error(`state ${state.name} (${variant.theme}, ${variant.language}): ${error.message}`);
            }
            await laidOutAtWindowWidth(app);
            await visit(state, variant, app);
          }
        } finally {
          await close();
        }
      }
    }),
  );
  const failed = results.find((r) => r.status === "rejected");
  if (failed) throw failed.reason;
}
