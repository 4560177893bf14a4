// The real window as a user meets it at its default 400 x 500 size: every state's text has room
// in both languages, Chinese is drawn with a real font, and what the window says about failures
// is the page's own text (capture protection that X11 refuses, a sign-in with no network).
import { test } from "node:test";
import assert from "node:assert/strict";
import { freePort } from "./harness.mjs";
import { layoutProblems, notInView } from "../../ui/tests/layoutCheck.mjs";
import { forEachState, helpers, launch, reload } from "./screens.mjs";
import { label, openSettings } from "../../ui/tests/screens.mjs";

test("every window state gives its text room and keeps its main controls in view at 400 x 500, in Chinese and English", async () => {
  const problems = {};
  let size;
  // Layout is the same in both themes.
  await forEachState({ themes: ["dark"], settleMs: 250 }, async (state, { language }, app) => {
    size ??= await app.run(() => [window.innerWidth, window.innerHeight]);
    const found = await app.run(layoutProblems);
    const hidden = (await app.run(notInView, state.inView ?? [])).map((selector) => `not in view: ${selector}`);
    if (found.length || hidden.length) problems[`${state.name} (${language})`] = [...found, ...hidden];
  });
  assert.deepEqual(size, [400, 500]);
  assert.deepEqual(problems, {});
});

test("Chinese text is drawn with a CJK font: each ideograph one em wide, not a narrow box", async () => {
  const app = await launch({ theme: "dark", language: "zh" });
  try {
    await reload(app, { theme: "dark", language: "zh" });
    const measured = await app.run(() => {
      const font = getComputedStyle(document.body).font;
      const context = document.createElement("canvas").getContext("2d");
      context.font = font;
      return { em: parseFloat(getComputedStyle(document.body).fontSize), width: context.measureText("面试官问了什么").width };
    });
    assert.ok(Math.abs(measured.width - 7 * measured.em) < 1, JSON.stringify(measured));
  } finally {
    await app.close();
  }
});

test("the capture protection switch says it is not available where X11 refuses it, and stays off", async () => {
  for (const language of ["zh", "en"]) {
    const variant = { theme: "dark", language };
    const app = await launch({ ...variant, page: { provider: "groq" }, secrets: { groq: "gsk-look-test-key-00001" } });
    try {
      await reload(app, variant);
      const ui = helpers(app);
      await openSettings(ui, "general");
      await ui.click(label("不被截屏和录屏捕获", "Hide from screen capture"));
      const shown = await ui.waitFor(() => {
        const toggle = document.querySelector('[role="switch"][aria-label="不被截屏和录屏捕获"], [role="switch"][aria-label="Hide from screen capture"]');
        return toggle?.disabled
          ? { checked: toggle.getAttribute("aria-checked"), detail: document.querySelector('[data-testid="protection-detail"]').textContent, stored: localStorage.getItem("zorv_capture_protected") }
          : null;
      });
      assert.equal(shown.checked, "false");
      assert.equal(shown.stored, "0");
      assert.match(shown.detail, language === "zh" ? /^这台电脑的系统不支持/ : /^Not available on this system/);
    } finally {
      await app.close();
    }
  }
});

test("a sign-in without network shows the page's network message, not the web view's error", async () => {
  const closedPort = await freePort(); // nothing listens there: every request fails in transit
  for (const [language, expected] of [
    ["zh", "网络连接失败，请检查网络后重试"],
    ["en", "Network error. Check your connection and try again"],
  ]) {
    const variant = { theme: "light", language };
    const app = await launch({
      ...variant,
      deployment: { backendUrl: `http://127.0.0.1:${closedPort}`, backendPublishableKey: "sb_publishable_look_test_key00000000000000000" },
    });
    try {
      await reload(app, variant);
      const ui = helpers(app);
      await ui.waitFor(() => document.querySelector('input[type="email"]'));
      await ui.type('input[type="email"]', "someone@example.com");
      await ui.click(label("获取验证码", "Send code"));
      const error = await ui.waitFor(() => document.querySelector('[data-testid="signin-error"]')?.textContent);
      assert.equal(error, expected);
    } finally {
      await app.close();
    }
  }
});
