// Drives the real program through WebKitWebDriver: starts the driver, which starts
// build/zorv-ai --automation, and runs scripts inside the page.
//
//   const app = await startApp({ profile, settings });
//   const value = await app.invoke("plugin:app|version");
//   await app.close();
//
// Each app gets its own configuration and data folders under `profile` (reuse one profile to
// test what survives a restart), with `settings` a deployment-settings override file and with
// `pageSettings` the page's own settings ("settings.json", key "settings") to start from.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, writeFileSync, existsSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, "../..");
export const programPath = process.env.ZORV_PROGRAM ?? path.join(repoRoot, "build/zorv-ai");

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

export function newProfile() {
  return mkdtempSync(path.join(tmpdir(), "zorv-profile-"));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function request(url, method, body, timeoutMs, cancel) {
  const timeout = AbortSignal.timeout(timeoutMs);
  const res = await fetch(url, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: cancel ? AbortSignal.any([timeout, cancel]) : timeout,
  });
  const json = await res.json();
  if (!res.ok) throw new Error(`WebDriver ${method} ${url}: ${JSON.stringify(json.value)}`);
  return json.value;
}

/** The PIDs of the direct children of `pid`. */
export function childrenOf(pid) {
  try {
    return execFileSync("pgrep", ["-P", String(pid)]).toString().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

/** Whether the process `pid` still runs. */
export function alive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Starts a WebKitWebDriver on a free port and waits until it answers; on another port when the
// driver ended at once (the port was taken between our pick and its bind).
async function startDriver(args, env, attempts = 3) {
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, ...args], { env, stdio: ["ignore", "ignore", "pipe"] });
    let driverLog = "";
    driver.stderr.on("data", (d) => (driverLog += d));
    const base = `http://127.0.0.1:${port}`;
    const ended = () => driver.exitCode !== null || driver.signalCode !== null;
    for (let i = 0; i <= 100 && !ended(); i++) {
      try {
        await request(`${base}/status`, "GET", undefined, 1000);
        return { driver, base, log: () => driverLog };
      } catch {
        await sleep(50);
      }
    }
    const endedAtOnce = ended();
    driver.kill("SIGKILL");
    if (!endedAtOnce || attempt === attempts) throw new Error(`WebKitWebDriver did not start: ${driverLog}`);
  }
}

function exited(child) {
  return new Promise((r) => (child.exitCode !== null || child.signalCode !== null ? r() : child.once("exit", r)));
}

// Script calls into the page of one WebDriver session. When the session is gone (the page's web
// process or the program ended), the error carries what the driver and the program wrote, so a
// failure in a CI log shows why.
function pageCommands(sessionUrl, timeoutMs, log = () => "") {
  const page = {
    /** Runs `body` (a function source taking args and ending with a value) in the page. */
    async run(fn, ...args) {
      const script = `const done = arguments[arguments.length - 1];
        Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))
          .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: typeof error === "string" ? error : String(error && error.message || error) }));`;
      let answer;
      try {
        answer = await request(`${sessionUrl}/execute/async`, "POST", { script, args }, timeoutMs);
      } catch (e) {
        if (/invalid session id/.test(e.message)) e.message += `\nwhat the driver and the program wrote:\n${log().slice(-4000)}`;
        throw e;
      }
      // A dialog of the page (alert, confirm) opened meanwhile: the driver answers null at once.
      if (answer === null) return null;
      if (!answer.ok) throw new PageError(answer.error);
      return answer.value;
    },
    /** Calls a native command from the page; rejects with a PageError carrying the message. */
    invoke(cmd, args) {
      return page.run((c, a) => window.__ZORV__.invoke(c, a), cmd, args ?? {});
    },
    /** Waits until `fn` run in the page answers something truthy. */
    async waitFor(fn, { timeout = 10000, interval = 100 } = {}, ...args) {
      const until = Date.now() + timeout;
      for (;;) {
        const value = await page.run(fn, ...args);
        if (value) return value;
        if (Date.now() > until) throw new Error(`timed out waiting for ${fn}`);
        await sleep(interval);
      }
    },
  };
  return page;
}

// The driver picks a free port for the program's remote inspector and passes it on; another
// process may take that port before the program binds it, and the program then waits for a
// connection that never comes.
const INSPECTOR_PORT_TAKEN = /Failed to start remote inspector server .*Address already in use/;

// Ends a driver that has no usable session, with the program it started: the program (and its
// web processes) hold the driver's standard error open, which would keep this process running.
function abandon(driver) {
  for (const pid of childrenOf(driver.pid)) {
    try {
      process.kill(pid, "SIGKILL");
    } catch {
      // ended meanwhile
    }
  }
  driver.kill("SIGKILL");
  driver.stderr.destroy();
}

// Starts a driver and, through it, the program; starts both again when the inspector's port was
// taken meanwhile.
async function startSession(program, env, timeoutMs, attempts = 3) {
  const capabilities = {
    alwaysMatch: { "webkitgtk:browserOptions": { binary: program, args: ["--automation"] } },
  };
  for (let attempt = 1; ; attempt++) {
    const { driver, base, log } = await startDriver([], env);
    const portTaken = new AbortController();
    driver.stderr.on("data", () => INSPECTOR_PORT_TAKEN.test(log()) && portTaken.abort());
    const requestedAt = Date.now();
    try {
      const session = await request(`${base}/session`, "POST", { capabilities }, timeoutMs, portTaken.signal);
      return { driver, base, log, session, requestedAt };
    } catch (e) {
      abandon(driver);
      if (!portTaken.signal.aborted || attempt === attempts)
        throw new Error(`the program did not start under WebDriver: ${e.message}\n${log()}`);
    }
  }
}

export async function startApp({
  profile = newProfile(),
  settings,
  pageSettings,
  env = {},
  timeoutMs = 30000,
  program = programPath, // another copy of the program, for tests that change the program file
} = {}) {
  const configHome = path.join(profile, "config");
  const dataHome = path.join(profile, "data");
  mkdirSync(configHome, { recursive: true });
  mkdirSync(dataHome, { recursive: true });
  if (pageSettings) {
    mkdirSync(path.join(dataHome, "com.zorv.ai"), { recursive: true });
    writeFileSync(
      path.join(dataHome, "com.zorv.ai", "settings.json"),
      JSON.stringify({ migratedFromV0: true, settings: pageSettings }),
    );
  }
  const childEnv = { ...process.env, XDG_CONFIG_HOME: configHome, XDG_DATA_HOME: dataHome, ...env };
  if (settings) {
    const file = path.join(profile, "settings-override.json");
    writeFileSync(file, JSON.stringify(settings));
    childEnv.ZORV_SETTINGS_FILE = file;
  }
  const { driver, base, log, session, requestedAt } = await startSession(program, childEnv, timeoutMs);
  const sessionUrl = `${base}/session/${session.sessionId}`;
  const programPid = childrenOf(driver.pid)[0];

  const app = {
    profile,
    configHome,
    dataHome,
    pid: programPid,
    startedAt: requestedAt, // when the driver was asked to start the program
    sessionReadyAt: Date.now(),
    ...pageCommands(sessionUrl, timeoutMs, log),
    /** Loads another address into the window. */
    async navigate(url) {
      await request(`${sessionUrl}/url`, "POST", { url }, timeoutMs);
    },
    async screenshot(file) {
      const png = await request(`${sessionUrl}/screenshot`, "GET", undefined, timeoutMs);
      writeFileSync(file, Buffer.from(png, "base64"));
    },
    /** Closes the window (the program then quits and saves its state) and stops the driver. */
    async close() {
      try {
        await request(sessionUrl, "DELETE", undefined, 10000);
      } catch {
        // the program may be gone already
      }
      for (let i = 0; i < 50 && programPid && alive(programPid); i++) await sleep(100);
      if (programPid && alive(programPid)) process.kill(programPid, "SIGKILL");
      driver.kill("SIGTERM");
      // A second close finds the driver ended already, by its own exit or by our signal.
      await exited(driver);
    },
    /** What the driver and the program it started wrote to standard error so far. */
    log,
    /**
     * Drives the running program through a second driver, connected to the program's remote
     * inspector: the first driver ends its session when the page's web process dies.
     */
    async attach() {
      // The driver that started the program gave it this address.
      const key = "WEBKIT_INSPECTOR_SERVER=";
      const environ = readFileSync(`/proc/${programPid}/environ`, "utf8").split("\0");
      const target = environ.find((v) => v.startsWith(key))?.slice(key.length);
      if (!target) throw new Error("the program has no remote inspector address");
      const second = await startDriver([`--target=${target}`], childEnv);
      let attached;
      try {
        attached = await request(`${second.base}/session`, "POST", { capabilities: {} }, timeoutMs);
      } catch (e) {
        second.driver.kill("SIGKILL");
        throw new Error(`could not attach to the program: ${e.message}\n${second.log()}`);
      }
      const url = `${second.base}/session/${attached.sessionId}`;
      return {
        ...pageCommands(url, timeoutMs),
        async close() {
          await request(url, "DELETE", undefined, 10000).catch(() => {});
          second.driver.kill("SIGTERM");
          await exited(second.driver);
        },
      };
    },
    readDataFile(...parts) {
      const file = path.join(dataHome, "com.zorv.ai", ...parts);
      return existsSync(file) ? readFileSync(file, "utf8") : undefined;
    },
  };
  return app;
}

export class PageError extends Error {}
