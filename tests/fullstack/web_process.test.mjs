// The web process behind the window dies (killed here, as a renderer crash would end it): the
// window loads the page again and the capture the lost page had started is stopped, unless the
// process keeps dying. The driver that started the program ends its session at the crash, so
// the page that comes back is reached through a second driver attached to the running program.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { sleep, until } from "./desktop.mjs";
import { alive, childrenOf, startApp } from "./harness.mjs";

const closers = [];
after(async () => {
  for (const close of closers.reverse()) await close();
});

async function open(options) {
  const app = await startApp(options);
  closers.push(() => app.close());
  return app;
}

async function attach(app) {
  const page = await app.attach();
  closers.push(() => page.close());
  return page;
}

function webProcessesOf(pid) {
  return childrenOf(pid).filter((child) => {
    try {
      return readFileSync(`/proc/${child}/comm`, "utf8").startsWith("WebKitWebProces");
    } catch {
      return false; // ended meanwhile
    }
  });
}

// A process's environment as name -> value.
const environmentOf = (pid) =>
  new Map(
    readFileSync(`/proc/${pid}/environ`, "utf8")
      .split("\0")
      .filter(Boolean)
      .map((entry) => [entry.slice(0, entry.indexOf("=")), entry.slice(entry.indexOf("=") + 1)]),
  );
const OPTIMIZE_THRESHOLDS = ["AfterWarmUp", "AfterLongWarmUp", "Soon"].map((when) => `JSC_thresholdForOptimize${when}`);

const settingsReady = () => document.querySelector('[data-testid="app-root"]')?.dataset.settingsReady === "true";

async function killWebProcess(app) {
  const [web] = webProcessesOf(app.pid);
  assert.ok(web, "the program has a web process");
  process.kill(web, "SIGKILL");
  await until(() => !alive(web), "the web process to end");
  return web;
}

const reloadLine = /the page's web process crashed: loading the page again\n/g;
const reloads = (app) => app.log().match(reloadLine)?.length ?? 0;

test("a killed web process gives back a working page and stops the capture it had started", async () => {
  const app = await open();
  await app.waitFor(settingsReady, { timeout: 20000 });
  await app.invoke("start_capture", { options: { remote: true } });
  assert.equal(await app.invoke("get_capture_status"), true);
  await app.run(() => (window.__beforeCrash = true));

  const lost = await killWebProcess(app);
  await until(() => reloads(app) === 1, "the reload line");

  const page = await attach(app);
  await page.waitFor(settingsReady, { timeout: 20000 });
  // A fresh document in a new web process: the marker set in the lost one is gone.
  assert.equal(await page.run(() => window.__beforeCrash === true), false);
  const now = webProcessesOf(app.pid);
  assert.equal(now.length, 1);
  assert.notEqual(now[0], lost);
  // The settings the program gives its web processes: they return freed memory as they go and
  // optimise only hot script.
  const environment = environmentOf(now[0]);
  assert.match(environment.get("GLIBC_TUNABLES") ?? "", /^(.*:)?glibc\.malloc\.mmap_threshold=262144(:|$)/);
  assert.deepEqual(OPTIMIZE_THRESHOLDS.map((name) => environment.get(name)), ["10000", "10000", "10000"]);

  assert.equal(await page.invoke("get_capture_status"), false);
  const started = await page.invoke("start_capture", { options: { remote: true } });
  assert.equal(started.devices.length, 1);
  await page.invoke("stop_capture");
});

test("a web process that keeps dying is loaded again twice, then left", async () => {
  const app = await open();
  for (let death = 1; death <= 3; death++) {
    // Each page is killed once it has started: a web process killed while still launching is
    // not reported by the view at all.
    const page = death === 1 ? app : await attach(app);
    await page.waitFor(settingsReady, { timeout: 20000 });
    await killWebProcess(app);
    if (death < 3) await until(() => reloads(app) === death, `reload ${death}`);
  }
  const gaveUp = /crashed, 3 times within a minute: the page is not loaded again\n/;
  await until(() => gaveUp.test(app.log()), "the give-up line");
  // Nothing loads the page afterwards: no new web process appears.
  await sleep(1000);
  assert.equal(reloads(app), 2);
  assert.deepEqual(webProcessesOf(app.pid), []);
  assert.ok(alive(app.pid), "the program itself keeps running");
});

test("an optimisation threshold the environment sets is left as it is, and none is added beside it", async () => {
  const app = await open({ env: { JSC_thresholdForOptimizeSoon: "500" } });
  await app.waitFor(settingsReady, { timeout: 20000 });
  const [web] = webProcessesOf(app.pid);
  const environment = environmentOf(web);
  assert.deepEqual(OPTIMIZE_THRESHOLDS.map((name) => environment.get(name)), [undefined, undefined, "500"]);
});
