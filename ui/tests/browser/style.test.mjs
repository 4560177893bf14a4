import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { DIST, startSession } from "./harness.mjs";

let session;
before(async () => {
  session = await startSession();
});
after(() => session?.close());

// Computed colours of probe elements styled through the tokens, as the views use them.
function probe(page, { theme, panelClass = "glass-panel" }) {
  return page.evaluate(
    ({ theme, panelClass }) => {
      document.documentElement.classList.toggle("light", theme === "light");
      const make = (style, className = "") => {
        const el = document.createElement("div");
        el.className = className;
        el.setAttribute("style", style);
        document.body.append(el);
        const cs = getComputedStyle(el);
        const out = { color: cs.color, background: cs.backgroundColor, backdrop: cs.backdropFilter };
        el.remove();
        return out;
      };
      return {
        brightest: make("color: var(--color-neutral-50)").color,
        success: make("color: var(--color-emerald-400)").color,
        surface: make("background-color: var(--color-surface)").background,
        accent: make("color: var(--color-accent)").color,
        panel: make("", panelClass),
      };
    },
    { theme, panelClass },
  );
}

/** [r, g, b, a] of a computed colour; Chromium reports oklch values as oklch(). */
function channels(css) {
  const srgb = css.match(/^rgba?\(([^)]+)\)$/);
  if (srgb) {
    const [r, g, b, a = 1] = srgb[1]
      .split(/[ ,/]+/)
      .filter(Boolean)
      .map(Number);
    return { r, g, b, a };
  }
  const ok = css.match(/^oklch\(([\d.]+)%? ([\d.]+) ([\d.]+)/);
  if (ok) return { lightness: Number(ok[1]) > 1 ? Number(ok[1]) / 100 : Number(ok[1]), hue: Number(ok[3]), a: 1 };
  throw new Error(`unexpected colour ${css}`);
}

describe("theme tokens", () => {
  it("switch with the light class on the root element", async () => {
    const { page, errors, close } = await session.open();
    const dark = await probe(page, { theme: "dark" });
    const light = await probe(page, { theme: "light" });
    await close();
    assert.deepEqual(errors, []);

    assert.equal(dark.brightest, "rgb(245, 245, 247)");
    assert.equal(light.brightest, "rgb(10, 10, 11)");
    assert.equal(dark.surface, "rgb(30, 34, 45)");
    assert.equal(light.surface, "rgb(255, 255, 255)");
    assert.equal(light.accent, "rgb(37, 99, 235)");

    // Success text: a dark green on white (emerald hue, low lightness), not the dark theme's tint.
    const lightSuccess = channels(light.success);
    assert.ok(lightSuccess.lightness < 0.6, light.success);
    assert.ok(lightSuccess.hue > 140 && lightSuccess.hue < 180, light.success);

    // The translucent glass of panels in both themes.
    assert.ok(channels(dark.panel.background).a < 1, dark.panel.background);
    assert.ok(channels(light.panel.background).a < 1, light.panel.background);
    assert.match(dark.panel.backdrop, /blur\(28px\)/);
  });
});

describe("accessibility preferences", () => {
  for (const [name, feature] of [
    ["reduced transparency", { name: "prefers-reduced-transparency", value: "reduce" }],
    ["more contrast", { name: "prefers-contrast", value: "more" }],
  ]) {
    it(`${name} makes panels and bars opaque without blur`, async () => {
      const { page, context, close } = await session.open();
      const cdp = await context.newCDPSession(page);
      await cdp.send("Emulation.setEmulatedMedia", { features: [feature] });
      assert.equal(await page.evaluate((q) => matchMedia(q).matches, `(${feature.name}: ${feature.value})`), true);
      for (const theme of ["dark", "light"]) {
        for (const panelClass of ["glass-panel", "glass-bar"]) {
          const { panel, surface } = await probe(page, { theme, panelClass });
          assert.equal(panel.background, surface, `${theme} ${panelClass}`);
          assert.equal(panel.backdrop, "none", `${theme} ${panelClass}`);
        }
      }
      await close();
    });
  }
});

describe("start-up", () => {
  it("restores the stored theme and language before the page renders", async () => {
    const { page, errors, close } = await session.open({
      localStorage: { zorv_theme: "light", zorv_lang: "en" },
      contextOptions: { colorScheme: "dark" },
    });
    await page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
    const state = await page.evaluate(() => ({
      light: document.documentElement.classList.contains("light"),
      lang: document.documentElement.lang,
      title: document.title,
    }));
    await close();
    assert.deepEqual(errors, []);
    assert.deepEqual(state, { light: true, lang: "en", title: "Zorv AI" });
  });

  it("follows the system colour scheme and browser language when nothing is stored", async () => {
    const { page, close } = await session.open({ bridge: null, contextOptions: { colorScheme: "light", locale: "zh-TW" } });
    const light = await page.evaluate(() => document.documentElement.classList.contains("light"));
    const lang = await page.evaluate(() => document.documentElement.lang);
    await close();
    assert.equal(light, true);
    assert.equal(lang, "zh-CN");
  });

  it("names only Linux faces on Linux, so the first layout does not look up missing fonts", async () => {
    const { page, errors, close } = await session.open();
    await page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
    const fonts = await page.evaluate(() => {
      const family = (className) => {
        const el = document.createElement("span");
        el.className = className;
        document.body.append(el);
        const value = getComputedStyle(el).fontFamily;
        el.remove();
        return value;
      };
      return {
        platform: navigator.platform,
        marked: document.documentElement.dataset.fonts,
        sans: family("font-sans"),
        mono: family("font-mono"),
      };
    });
    await close();
    assert.deepEqual(errors, []);
    assert.match(fonts.platform, /Linux/);
    assert.equal(fonts.marked, "linux");
    assert.match(fonts.sans, /^"Noto Sans CJK SC",/);
    assert.match(fonts.mono, /^"DejaVu Sans Mono",/);
    assert.doesNotMatch(fonts.sans + fonts.mono, /Segoe|YaHei|PingFang|Cascadia|Consolas|apple/);
  });
});

describe("the built script", () => {
  it("is ASCII, so WebKit keeps its text at one byte per character", () => {
    const scripts = readdirSync(`${DIST}/assets`).filter((name) => name.endsWith(".js"));
    assert.equal(scripts.length, 1);
    const text = readFileSync(`${DIST}/assets/${scripts[0]}`, "utf8");
    assert.equal(text.match(/[\u0080-\uffff]/), null);
    assert.match(text, /\\u6a21\\u62df\\u9762\\u8bd5/); // a Chinese label, escaped
  });
});

describe("interaction styles", () => {
  // Presses a primary button and reads its transform once the 70 ms press transition is over.
  async function pressedTransform(page, { disabled = false } = {}) {
    await page.evaluate((disabled) => {
      document.querySelector("#probe")?.remove();
      // The style is under test, not the application: keep its views out of the way of the press.
      document.getElementById("root")?.style.setProperty("display", "none");
      const b = document.createElement("button");
      b.id = "probe";
      b.className = "bg-main";
      b.textContent = "Go";
      b.disabled = disabled;
      // Above whatever the page draws there (title bar, panels), so the press lands on the probe.
      b.style.cssText = "position:fixed;left:10px;top:10px;width:100px;height:40px;z-index:2147483647";
      document.body.append(b);
    }, disabled);
    await page.mouse.move(60, 30);
    await page.mouse.down();
    await page.waitForTimeout(200);
    // On a busy machine the 70 ms transition can run late: give a shrinking button up to 3 s to settle.
    await page
      .waitForFunction(
        () => {
          const t = getComputedStyle(document.querySelector("#probe")).transform;
          return t === "none" || t === "matrix(0.97, 0, 0, 0.97, 0, 0)";
        },
        null,
        { timeout: 3000 },
      )
      .catch(() => {});
    const transform = await page.evaluate(() => getComputedStyle(document.querySelector("#probe")).transform);
    await page.mouse.up();
    return transform;
  }

  it("primary buttons shrink while pressed, except when disabled or motion is reduced", async () => {
    const { page, close } = await session.open();
    const pressed = await pressedTransform(page);
    const disabled = await pressedTransform(page, { disabled: true });
    await page.emulateMedia({ reducedMotion: "reduce" });
    const reduced = await pressedTransform(page);
    await close();
    assert.equal(pressed, "matrix(0.97, 0, 0, 0.97, 0, 0)");
    assert.equal(disabled, "none");
    assert.equal(reduced, "none");
  });

  it("entrances, exits and the status pulse animate, and stand still when motion is reduced", async () => {
    const { page, close } = await session.open();
    const classes = [
      "enter-dialog",
      "enter-rise",
      "exit-sink",
      "enter-from-left",
      "enter-from-right",
      "enter-fade",
      "exit-fade",
      "enter-slide",
      "exit-slide",
      "pulse-dot",
    ];
    const animations = () =>
      page.evaluate((names) => {
        const el = document.createElement("div");
        document.body.append(el);
        const out = names.map((name) => {
          el.className = name;
          const cs = getComputedStyle(el);
          return `${name}: ${cs.animationName} ${cs.animationDuration}`;
        });
        el.remove();
        return out;
      }, classes);
    const moving = await animations();
    await page.emulateMedia({ reducedMotion: "reduce" });
    const reduced = await animations();
    await close();
    assert.deepEqual(moving, [
      "enter-dialog: enter-scaled 0.18s",
      "enter-rise: enter-risen 0.45s",
      "exit-sink: enter-risen 0.3s",
      "enter-from-left: enter-shifted-left 0.2s",
      "enter-from-right: enter-shifted-right 0.2s",
      "enter-fade: enter-faded 0.2s",
      "exit-fade: enter-faded 0.2s",
      "enter-slide: enter-slid 0.35s",
      "exit-slide: enter-slid 0.25s",
      "pulse-dot: pulse-dot 1.2s",
    ]);
    assert.deepEqual(
      reduced.map((line) => line.split(" ")[1]),
      classes.map(() => "none"),
    );
  });

  it("keyboard focus shows a 2px accent outline 2px away", async () => {
    const { page, close } = await session.open({ contextOptions: { colorScheme: "dark" } });
    await page.evaluate(() => {
      const b = document.createElement("button");
      b.id = "focus-probe";
      b.textContent = "Focus";
      document.body.prepend(b);
    });
    await page.keyboard.press("Tab");
    const outline = await page.evaluate(() => {
      const cs = getComputedStyle(document.activeElement);
      return {
        id: document.activeElement.id,
        style: cs.outlineStyle,
        width: cs.outlineWidth,
        color: cs.outlineColor,
        offset: cs.outlineOffset,
      };
    });
    await close();
    assert.deepEqual(outline, { id: "focus-probe", style: "solid", width: "2px", color: "rgb(122, 167, 255)", offset: "2px" });
  });
});

describe("dialog dims", () => {
  // The window's content (title bar, a banner, the main row, an error notice) with dialogs as the
  // page renders them: dims beside the content, and a dim inside a dialog (a document opened from it).
  function blurs(page, dims) {
    return page.evaluate((dims) => {
      const app = document.createElement("div");
      app.className = "glass-app";
      app.innerHTML = `<header></header><div class="banner"></div><main></main><div role="alert"></div>${dims}`;
      document.body.append(app);
      const filters = (selector) => [...app.querySelectorAll(selector)].map((el) => getComputedStyle(el).filter);
      const backdrops = (selector) => [...app.querySelectorAll(selector)].map((el) => el.id + ":" + getComputedStyle(el).backdropFilter);
      const out = {
        content: filters(":scope > header, .banner, :scope > main"),
        alert: filters("[role=alert]"),
        backdrops: backdrops(".dim-blur"),
        panels: backdrops(".glass-panel"),
      };
      app.remove();
      return out;
    }, dims);
  }

  it("the lowest dim blurs the content with a filter and its panel blurs nothing; every dim above it, beside or inside, blurs its backdrop, and so do their panels", async () => {
    const { page, errors, close } = await session.open();
    const none = await blurs(page, `<div class="glass-panel" id="menu"></div>`);
    const one = await blurs(
      page,
      `<div class="dim-blur" id="signin"><div role="dialog" class="glass-panel" id="signin-panel">
        <div class="glass-panel glass-menu" id="menu"></div>
        <div class="dim-blur" id="legal"><div role="dialog" class="glass-panel" id="legal-panel"></div></div>
      </div></div>`,
    );
    const two = await blurs(
      page,
      `<div class="dim-blur" id="settings"><div class="glass-panel" id="settings-panel"></div></div>
      <div class="dim-blur" id="signin"><div class="glass-panel" id="signin-panel"></div></div>`,
    );
    await close();
    assert.deepEqual(errors, []);
    const glass = none.panels[0].replace("menu:", "");
    assert.match(glass, /^blur\(28px\) saturate\(1\.[45]\)$/);
    assert.deepEqual(none, { content: ["none", "none", "none"], alert: ["none"], backdrops: [], panels: [`menu:${glass}`] });
    assert.deepEqual(one, {
      content: ["blur(24px)", "blur(24px)", "blur(24px)"],
      alert: ["none"],
      backdrops: ["signin:none", "legal:blur(8px)"],
      panels: ["signin-panel:none", `menu:${glass}`, `legal-panel:${glass}`],
    });
    assert.deepEqual(two, {
      content: ["blur(24px)", "blur(24px)", "blur(24px)"],
      alert: ["none"],
      backdrops: ["settings:none", "signin:blur(8px)"],
      panels: ["settings-panel:none", `signin-panel:${glass}`],
    });
  });
});
