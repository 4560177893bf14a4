// The real program shows a model's answer without reaching any host the answer names: pictures
// become links, the content security policy refuses remote pictures, and a clicked link opens in
// the desktop's browser (here a recorder registered as the default browser), never in the window.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { newProfile } from "./harness.mjs";
import { fakeProvider, openListeningApp, sleep } from "./listening_app.mjs";
import { pictureOutcome, startCountingServer } from "../../ui/tests/fakes/countingServer.mjs";

const closing = [];
after(async () => {
  for (const close of closing.reverse()) await close();
});

/**
 * Registers a script as the profile's default browser; it appends each address it is given, and
 * the allocator and script engine settings it was started with, to the returned lists.
 */
function recordingBrowser(profile) {
  const opened = path.join(profile, "opened.txt");
  const tunables = path.join(profile, "tunables.txt");
  const script = path.join(profile, "record-url.sh");
  writeFileSync(
    script,
    `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\nprintf '%s\\n' "\${GLIBC_TUNABLES-unset} \${JSC_thresholdForOptimizeSoon-unset}" >> '${tunables}'\n`,
  );
  chmodSync(script, 0o755);
  mkdirSync(path.join(profile, "data", "applications"), { recursive: true });
  writeFileSync(
    path.join(profile, "data", "applications", "zorv-test-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n`,
  );
  mkdirSync(path.join(profile, "config"), { recursive: true });
  writeFileSync(
    path.join(profile, "config", "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/http=zorv-test-browser.desktop\nx-scheme-handler/https=zorv-test-browser.desktop\n",
  );
  const lines = (file) => (existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : []);
  return { addresses: () => lines(opened), tunables: () => lines(tunables) };
}

test("an answer's pictures and links reach no host until a link is clicked, and then only in the browser", async () => {
  const collector = await startCountingServer();
  closing.push(() => collector.close());
  const pictured = `https://127.0.0.1:${collector.port}/leak?d=resume`;
  const linked = `${collector.url}/docs`;
  const server = await fakeProvider({
    transcripts: [],
    verdict: {},
    answer: `**Numbers**\n\n| point | detail |\n|---|---|\n| growth | ![chart](${pictured}) |\n\nMore at <${linked}>.`,
  });
  closing.push(() => server.close());
  const profile = newProfile();
  const browser = recordingBrowser(profile);
  const openedAddresses = browser.addresses;
  const app = await openListeningApp({
    server,
    profile,
    settings: { provider: "groq", whisperProvider: "groq", language: "en", interviewLayout: "split" },
  });
  closing.push(() => app.close());

  await app.run(() => {
    const box = document.querySelector('textarea[aria-label="Question"]');
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(box, "What did you achieve?");
    box.dispatchEvent(new Event("input", { bubbles: true }));
  });
  await app.waitFor(() => {
    const send = document.querySelector('[data-testid="question-send"]');
    return send && !send.disabled && (send.click(), true);
  });
  await app.waitFor(() => document.body.textContent.includes("More at"), { timeout: 15000 });

  const shown = await app.run(() => ({
    imgs: document.querySelectorAll("img").length,
    pictures: [...document.querySelectorAll('[data-testid="markdown-image"] a')].map((a) => a.getAttribute("href")),
  }));
  assert.deepEqual(shown, { imgs: 0, pictures: [pictured] });

  // A picture put into the document by other means is refused by the policy.
  const injected = await app.run(pictureOutcome, `https://127.0.0.1:${collector.port}/injected.png`);
  assert.equal(injected, "refused");

  // Clicking the picture's link and the answer's own link: both open outside.
  await app.run(() => {
    for (const a of document.querySelectorAll("main a[href^='http']")) a.click();
  });
  for (let i = 0; i < 50 && openedAddresses().length < 2; i++) await sleep(100);
  assert.deepEqual(openedAddresses().sort(), [linked, pictured].sort());
  await sleep(300);
  assert.equal(collector.connections, 0, "nothing reached the host before a plain link was clicked");

  // A plain link is caught by the shell's navigation policy instead of the page's "_blank"
  // handling. WebKit may open a connection to a clicked link's host while the policy decides
  // (it sends nothing over it); the address itself goes only to the browser.
  const plain = `${collector.url}/plain`;
  await app.run((href) => {
    const link = Object.assign(document.createElement("a"), { href, textContent: "plain" });
    document.body.append(link);
    link.click();
  }, plain);
  for (let i = 0; i < 50 && openedAddresses().length < 3; i++) await sleep(100);
  assert.equal(openedAddresses().at(-1), plain);
  assert.match(await app.run(() => location.href), /^zorv:\/\/localhost\//);
  await sleep(300);
  assert.deepEqual(collector.firstLines().filter(Boolean), [], "no request reached the host");
  // The browser starts with the environment's own allocator and script engine settings, not the web view's.
  const own = `${process.env.GLIBC_TUNABLES ?? "unset"} ${process.env.JSC_thresholdForOptimizeSoon ?? "unset"}`;
  assert.deepEqual(browser.tunables(), [own, own, own]);
});
