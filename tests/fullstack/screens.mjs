// The real program in the window states of ui/tests/screens.mjs: the set-ups those states name,
// built with real stored files and fake remote services, and the `ui` helpers driven through
// WebDriver. Used by scripts/screenshots.sh and the layout test.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { startApp, newProfile } from "./harness.mjs";
import { fakeProvider } from "./listening_app.mjs";
import { startBackendServer } from "../../ui/tests/fakes/backendServer.mjs";
import { sampleConversations } from "../../ui/tests/fixtures/conversations.mjs";
import {
  LANGUAGES,
  RETURNING_SECRETS,
  RETURNING_SETTINGS,
  THEMES,
  clickControlNamed,
  statesMatching,
  typeInto,
} from "../../ui/tests/screens.mjs";

/** Each set-up starts the program for one theme and language and returns { app, close }. */
const SETUPS = {
  returning: (variant) => returningUser(variant, RETURNING_SETTINGS),
  returningOverlay: (variant) => returningUser(variant, { ...RETURNING_SETTINGS, interviewLayout: "hud" }),
  async newUser({ theme, language }) {
    const backend = await startBackendServer();
    const app = await launch({
      theme,
      language,
      page: {},
      records: [],
      deployment: { backendUrl: backend.url, backendPublishableKey: "sb_publishable_screens_test_key0000000000000" },
    });
    return { app, close: async () => (await app.close(), await backend.close()) };
  },
};

async function returningUser({ theme, language }, page) {
  const groq = await fakeProvider({ transcripts: [], verdict: { isQuestion: false } });
  const app = await launch({
    theme,
    language,
    page,
    records: sampleConversations(),
    deployment: { providers: { groq: groq.url } },
    secrets: RETURNING_SECRETS,
  });
  return { app, close: async () => (await app.close(), await groq.close()) };
}

async function launch({ theme, language, page, records, deployment, secrets = {} }) {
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
async function reload(app, { theme, language }) {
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
  await settle(app);
}

/** Lets transitions (dialogs fade and scale in within 0.2 s) finish. */
async function settle(app) {
  await app.run(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await sleep(400);
}

function helpers(app) {
  const ui = {
    waitFor: (fn, ...args) => app.waitFor(fn, { timeout: 10000 }, ...args),
    async click(labels) {
      const names = [labels].flat();
      if (!(await app.run(clickControlNamed, names))) throw new Error(`no visible control named ${names.join(" / ")}`);
      await settle(app);
    },
    async clickSelector(selector) {
      await ui.waitFor((s) => document.querySelector(s), selector);
      await app.run((s) => document.querySelector(s).click(), selector);
      await settle(app);
    },
    type: (selector, text) => app.run(typeInto, selector, text),
  };
  return ui;
}

/**
 * Runs `visit(state, variant, app)` for every state matching `only` (name prefixes; all when
 * empty) in every theme and language, starting each set-up once per variant.
 */
export async function forEachState({ only = [], themes = THEMES, languages = LANGUAGES } = {}, visit) {
  const states = statesMatching(only);
  const setups = [...new Set(states.map((s) => s.setup))];
  for (const theme of themes) {
    for (const language of languages) {
      const variant = { theme, language };
      for (const setup of setups) {
        const { app, close } = await SETUPS[setup](variant);
        try {
          for (const state of states.filter((s) => s.setup === setup)) {
            await reload(app, variant);
            try {
              await state.show(helpers(app));
            } catch (error) {
              throw new Error(`state ${state.name} (${theme}, ${language}): ${error.message}`);
            }
            await visit(state, variant, app);
          }
        } finally {
          await close();
        }
      }
    }
  }
}
