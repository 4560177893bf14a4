// Sign-in by e-mail code in a real browser, end to end against the fake hosted backend: send
// the code, verify it, then reload and find the session restored from the fake shell's secret
// store. There is no sign-in screen yet, so the page imports the cloud module from Vite's dev
// server and the test drives it through page.evaluate.
import { after, before, it } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createServer } from "vite";
import { FakeBridge, launchBrowser, openPage } from "./harness.mjs";
import { startBackendServer } from "../fakes/backendServer.mjs";

const uiRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

let vite;
let browser;
let backend;

before(async () => {
  backend = await startBackendServer({ balanceMs: 120_000 });
  vite = await createServer({
    root: uiRoot,
    configFile: path.join(uiRoot, "vite.config.ts"),
    logLevel: "error",
    server: { host: "127.0.0.1", port: 0, strictPort: false, hmr: false },
  });
  await vite.listen();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await vite?.close();
  await backend?.close();
});

const cloudModule = "/src/services/cloud/index.ts";

it("signs in by code and keeps the session across a reload through the shell's secret store", async () => {
  const address = vite.httpServer.address();
  const bridge = new FakeBridge({ settings: { backendUrl: backend.url, backendPublishableKey: "sb_publishable_test" } });
  const { page, errors, close } = await openPage(browser, `http://127.0.0.1:${address.port}`, {
    path: "/tests/browser/signin.test.html", // an empty page: the app itself stays out of the way
    bridge,
    localStorage: { zorv_lang: "en" },
  });
  try {
    const email = "web@example.com";
    const signedIn = await page.evaluate(
      async ([mod, mail, code]) => {
        const cloud = await import(mod);
        await cloud.startSessionRestore();
        await cloud.sendSignInCode(mail);
        let wrong = "";
        await cloud.verifySignInCode(mail, "999999").catch((e) => (wrong = e.message));
        await cloud.verifySignInCode(mail, code);
        for (let i = 0; i < 100 && cloud.currentAccount()?.balanceSeconds === undefined; i++) await new Promise((r) => setTimeout(r, 20));
        return { wrong, account: cloud.currentAccount(), local: localStorage.getItem("zorv_cloud_refresh_token") };
      },
      [cloudModule, email, backend.code],
    );
    assert.equal(signedIn.wrong, "The code is wrong or has expired");
    assert.equal(signedIn.account.email, email);
    assert.equal(signedIn.account.balanceSeconds, 120);
    assert.equal(signedIn.local, null, "no token in local storage inside the shell");
    const firstToken = bridge.secrets.get("zorv_session");
    assert.ok(backend.isRefreshTokenValid(firstToken));

    await page.reload();
    const restored = await page.evaluate(async (mod) => {
      const cloud = await import(mod);
      const before = cloud.isSignedIn();
      await cloud.startSessionRestore();
      for (let i = 0; i < 100 && !cloud.isSignedIn(); i++) await new Promise((r) => setTimeout(r, 20));
      return { before, after: cloud.isSignedIn(), email: cloud.currentAccount()?.email };
    }, cloudModule);
    assert.deepEqual(restored, { before: false, after: true, email });
    const rotated = bridge.secrets.get("zorv_session");
    assert.notEqual(rotated, firstToken);
    assert.ok(backend.isRefreshTokenValid(rotated));
    assert.ok(bridge.callsTo("get_secret").some((c) => c.args.name === "zorv_session"));
    assert.ok(backend.consents.some((c) => c.email === email));
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
