// Shared helpers for the page's browser tests: serve the built page (ui/dist), drive Debian's
// Chromium through playwright-core, and stand in for the desktop shell with a fake native
// bridge. See tests/README.md for the API.
import { createServer } from "node:http";
import { readFileSync, statSync, accessSync, constants, createReadStream } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { fakeArgsError } from "../fakes/commandArgs.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const DIST = path.resolve(here, "../../dist");
const BUILT_IN_SETTINGS = JSON.parse(readFileSync(path.resolve(here, "../../../config/deployment.json"), "utf8"));

const CONTENT_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".png": "image/png",
};

function isFile(file) {
  try {
    return statSync(file).isFile();
  } catch {
    return false;
  }
}

/**
 * Serves a folder on 127.0.0.1 with the shell's asset lookup: the path, the path + ".html", the
 * path + "/index.html", else "index.html". `headers` are added to every reply (e.g. a CSP).
 */
export async function serveDir(root = DIST, { headers = {} } = {}) {
  if (!isFile(path.join(root, "index.html"))) throw new Error(`${root}/index.html missing: run "npm run build" first`);
  const server = createServer((req, res) => {
    let requested;
    try {
      requested = decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname);
    } catch {
      requested = "/";
    }
    const inRoot = (p) => {
      const file = path.resolve(root, "." + p);
      return file.startsWith(root + path.sep) ? file : null;
    };
    const file =
      [requested, requested + ".html", requested.replace(/\/$/, "") + "/index.html"].map(inRoot).find((f) => f && isFile(f)) ??
      path.join(root, "index.html");
    res.writeHead(200, { "content-type": CONTENT_TYPES[path.extname(file)] ?? "application/octet-stream", ...headers });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

/** Debian's Chromium from PATH (never a downloaded browser). */
export function findChromium() {
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // next PATH entry
    }
  }
  throw new Error("chromium not found in PATH (apt-get install chromium)");
}

export async function launchBrowser() {
  const asRoot = process.getuid?.() === 0;
  return chromium.launch({
    executablePath: findChromium(),
    headless: false, // "--headless" is passed below, as given
    // Playwright adds --no-sandbox whenever the sandbox is off; keep it for root only.
    chromiumSandbox: !asRoot,
    args: [
      "--headless",
      "--disable-gpu",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

/**
 * Stands in for the desktop shell's window.__ZORV__. Every invoke is recorded in `calls` and
 * answered Node-side: by a handler given with `handle`, else by the built-in store plugin,
 * secret store, record store and app version, else rejected with "Command <name> not found" as the shell does.
 * Own commands are first checked against the shell's argument table (../fakes/commandArgs.mjs).
 */
export class FakeBridge {
  /**
   * @param {object} [options]
   * @param {object} [options.settings] deployment settings, merged over config/deployment.json
   * @param {Record<string, Record<string, unknown>>} [options.stores] store file name -> contents
   * @param {Record<string, string>} [options.secrets] secret name -> value
   * @param {Record<string, string>} [options.records] interview record id -> its JSON text
   * @param {Record<string, unknown>} [options.handlers] command -> handler or constant result
   * @param {string} [options.version] answer of "plugin:app|version"
   */
  constructor({ settings = {}, stores = {}, secrets = {}, records = {}, handlers = {}, version = "0.1.35" } = {}) {
    this.settings = {
      ...BUILT_IN_SETTINGS,
      ...settings,
      providers: { ...BUILT_IN_SETTINGS.providers, ...(settings.providers ?? {}) },
    };
    /** @type {{cmd: string, args: Record<string, unknown>}[]} */
    this.calls = [];
    /** @type {Map<string, Map<string, unknown>>} store file -> key -> value */
    this.stores = new Map(Object.entries(stores).map(([file, contents]) => [file, new Map(Object.entries(contents))]));
    /** @type {Map<string, string>} */
    this.secrets = new Map(Object.entries(secrets));
    /** @type {Map<string, string>} record id -> JSON text */
    this.records = new Map(Object.entries(records));
    this.handlers = new Map();
    this.page = null;
    this.storeRids = [];
    this.handle("plugin:app|version", version);
    this.installStorePlugin();
    this.installSecretStore();
    this.installRecordStore();
    for (const [cmd, handler] of Object.entries(handlers)) this.handle(cmd, handler);
  }

  /** Answers `cmd` with `handler(args, bridge)` (may be async; throwing rejects) or a constant. */
  handle(cmd, handler) {
    this.handlers.set(cmd, typeof handler === "function" ? handler : () => structuredClone(handler));
    return this;
  }

  /** Calls recorded so far, optionally only those of one command. */
  callsTo(cmd) {
    return this.calls.filter((c) => c.cmd === cmd);
  }

  async dispatch(cmd, args) {
    this.calls.push({ cmd, args });
    const handler = this.handlers.get(cmd);
    try {
      if (!handler) throw `Command ${cmd} not found`;
      // An own command called with arguments the shell would refuse (or ignore) fails here too.
      const argsError = fakeArgsError(cmd, args);
      if (argsError) throw argsError;
      const value = await handler(args, this);
      return { ok: true, value: value === undefined ? null : value };
    } catch (error) {
      return { ok: false, error: error instanceof Error ? error.message : String(error) };
    }
  }

  installStorePlugin() {
    const storeOf = (rid) => {
      const file = this.storeRids[rid];
      if (file === undefined) throw `resource id ${rid} is invalid`;
      return this.stores.get(file);
    };
    this.handle("plugin:store|load", ({ path: file, defaults = {} }) => {
      if (!this.stores.has(file)) this.stores.set(file, new Map(Object.entries(defaults)));
      let rid = this.storeRids.indexOf(file);
      if (rid < 0) rid = this.storeRids.push(file) - 1;
      return rid;
    });
    this.handle("plugin:store|get", ({ rid, key }) => {
      const store = storeOf(rid);
      return store.has(key) ? [store.get(key), true] : [null, false];
    });
    this.handle("plugin:store|set", ({ rid, key, value }) => void storeOf(rid).set(key, value));
    this.handle("plugin:store|has", ({ rid, key }) => storeOf(rid).has(key));
    this.handle("plugin:store|delete", ({ rid, key }) => storeOf(rid).delete(key));
    this.handle("plugin:store|clear", ({ rid }) => void storeOf(rid).clear());
    this.handle("plugin:store|keys", ({ rid }) => [...storeOf(rid).keys()]);
    this.handle("plugin:store|entries", ({ rid }) => [...storeOf(rid).entries()]);
    this.handle("plugin:store|length", ({ rid }) => storeOf(rid).size);
    this.handle("plugin:store|save", ({ rid }) => void storeOf(rid));
  }

  installSecretStore() {
    this.handle("get_secret", ({ name }) => this.secrets.get(name) ?? null);
    this.handle("set_secret", ({ name, value }) => {
      const trimmed = String(value).trim();
      if (trimmed === "") this.secrets.delete(name);
      else this.secrets.set(name, trimmed);
      return null;
    });
  }

  installRecordStore() {
    this.handle("session_list", () => [...this.records.values()]);
    this.handle("session_save", ({ id, json }) => void this.records.set(id, json));
    this.handle("session_delete", ({ id }) => void this.records.delete(id));
  }

  /** Contents of a store file as a plain object. */
  storeContents(file) {
    return Object.fromEntries(this.stores.get(file) ?? []);
  }

  /** Sends a native event (e.g. "audio:segment") to the page's listeners. */
  async emit(event, payload) {
    await this.page.evaluate(([e, p]) => window.__zorvFake.emit(e, p), [event, payload]);
  }

  /** Resolves once the page listens to `event` (events sent before that are lost, as in the shell). */
  async waitForListener(event, { timeout = 5000 } = {}) {
    await this.page.waitForFunction((e) => window.__zorvFake.listenerCount(e) > 0, event, { timeout });
  }

  async listenerCount(event) {
    return this.page.evaluate((e) => window.__zorvFake.listenerCount(e), event);
  }

  /** Delivers a message to a Channel the page passed in a command's arguments ("__CHANNEL__:<id>"). */
  async sendToChannel(channel, message) {
    const id = typeof channel === "number" ? channel : Number(String(channel).replace("__CHANNEL__:", ""));
    await this.page.evaluate(([i, m]) => window.__zorvFake.channel(i, m), [id, message]);
  }

  async install(page) {
    this.page = page;
    await page.exposeFunction("__zorvFakeInvoke", (cmd, args) => this.dispatch(cmd, args));
    await page.addInitScript(pageSideBridge, { settings: this.settings });
  }
}

// Runs inside the page before its scripts, like the shell's injected bridge.
function pageSideBridge({ settings }) {
  const listeners = new Map();
  const channels = new Map();
  let nextId = 1;
  window.__zorvFake = {
    emit(event, payload) {
      for (const handler of [...(listeners.get(event)?.values() ?? [])]) handler({ event, payload });
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    channel(id, message) {
      channels.get(id)?.(message);
    },
  };
  window.__ZORV__ = {
    settings,
    invoke(cmd, args) {
      // Arguments travel as JSON, as in the shell (a Channel becomes its "__CHANNEL__:<id>" text).
      const plain = JSON.parse(JSON.stringify(args ?? {}));
      return window.__zorvFakeInvoke(cmd, plain).then((reply) => (reply.ok ? reply.value : Promise.reject(reply.error)));
    },
    async listen(event, handler) {
      const id = nextId++;
      if (!listeners.has(event)) listeners.set(event, new Map());
      listeners.get(event).set(id, handler);
      return () => listeners.get(event)?.delete(id);
    },
    registerChannel(callback) {
      const id = nextId++;
      channels.set(id, callback);
      return id;
    },
    unregisterChannel(id) {
      channels.delete(id);
    },
  };
}

/**
 * Opens the page in a fresh browser context.
 * @param {import("playwright-core").Browser} browser
 * @param {string} baseUrl
 * @param {object} [options]
 * @param {string} [options.path] page path, "/" by default
 * @param {FakeBridge|object|null} [options.bridge] a FakeBridge, FakeBridge options, or null for a plain browser
 * @param {Record<string, string>} [options.localStorage] entries present before the page's first load
 * @param {object} [options.contextOptions] passed to browser.newContext (viewport, colorScheme, ...)
 */
export async function openPage(browser, baseUrl, { path: pagePath = "/", bridge = {}, localStorage = {}, contextOptions = {} } = {}) {
  const context = await browser.newContext({ viewport: { width: 400, height: 500 }, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.addInitScript((entries) => {
    // Seed once per tab, so a reload keeps what the page itself stored.
    if (sessionStorage.getItem("__zorv_seeded")) return;
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    sessionStorage.setItem("__zorv_seeded", "1");
  }, localStorage);
  const fake = bridge === null ? null : bridge instanceof FakeBridge ? bridge : new FakeBridge(bridge);
  if (fake) await fake.install(page);
  await page.goto(baseUrl + pagePath);
  return { page, context, bridge: fake, errors, close: () => context.close() };
}

/** Serves dist and launches the browser once for a test file. */
export async function startSession(options = {}) {
  const server = await serveDir(DIST, options);
  const browser = await launchBrowser();
  return {
    url: server.url,
    browser,
    open: (pageOptions) => openPage(browser, server.url, pageOptions),
    async close() {
      await browser.close();
      await server.close();
    },
  };
}
