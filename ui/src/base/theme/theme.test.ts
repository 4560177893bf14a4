import { beforeEach, describe, expect, it, vi } from "vitest";

/** A controllable "(prefers-color-scheme: light)" query that counts its listeners. */
function fakeLightQuery(initiallyLight: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: initiallyLight,
    addEventListener: (_type: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_type: string, fn: () => void) => listeners.delete(fn),
  };
  vi.stubGlobal("matchMedia", (q: string) => {
    expect(q).toBe("(prefers-color-scheme: light)");
    return query;
  });
  return {
    listeners,
    setLight(light: boolean) {
      query.matches = light;
      for (const fn of [...listeners]) fn();
    },
  };
}

async function loadTheme() {
  vi.resetModules();
  return import("./index");
}

const isLight = () => document.documentElement.classList.contains("light");

beforeEach(() => {
  localStorage.clear();
  document.documentElement.className = "";
});

describe("resolveTheme", () => {
  it.each([
    ["dark", true, "dark"],
    ["light", false, "light"],
    ["system", true, "light"],
    ["system", false, "dark"],
  ] as const)("%s with the system light=%s is %s", async (pref, systemLight, expected) => {
    fakeLightQuery(systemLight);
    const { resolveTheme } = await loadTheme();
    expect(resolveTheme(pref)).toBe(expected);
  });

  it("resolves system to dark without media-query support", async () => {
    vi.stubGlobal("matchMedia", undefined);
    const { resolveTheme, applyTheme } = await loadTheme();
    expect(resolveTheme("system")).toBe("dark");
    applyTheme("system");
    expect(isLight()).toBe(false);
  });
});

describe("applyTheme", () => {
  it("follows the system only while the preference is system", async () => {
    const system = fakeLightQuery(false);
    const { applyTheme } = await loadTheme();

    applyTheme("system");
    expect(isLight()).toBe(false);
    expect(system.listeners.size).toBe(1);
    system.setLight(true);
    expect(isLight()).toBe(true);

    // Re-applying replaces the listener instead of adding a second one.
    applyTheme("system");
    expect(system.listeners.size).toBe(1);

    applyTheme("dark");
    expect(system.listeners.size).toBe(0);
    expect(isLight()).toBe(false);
    system.setLight(false);
    system.setLight(true);
    expect(isLight()).toBe(false);
    expect(localStorage.getItem("zorv_theme")).toBe("dark");

    applyTheme("light");
    expect(isLight()).toBe(true);
    expect(system.listeners.size).toBe(0);
  });

  it("still applies when storage refuses the write", async () => {
    fakeLightQuery(false);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    const { applyTheme } = await loadTheme();
    applyTheme("light");
    expect(isLight()).toBe(true);
  });
});

describe("restoreTheme", () => {
  it.each([
    ["light", false, true],
    ["dark", true, false],
    ["system", true, true],
    ["purple", true, true],
    [null, false, false],
  ] as const)("stored %s with system light=%s shows light=%s", async (stored, systemLight, light) => {
    const system = fakeLightQuery(systemLight);
    if (stored !== null) localStorage.setItem("zorv_theme", stored);
    const { restoreTheme } = await loadTheme();
    restoreTheme();
    expect(isLight()).toBe(light);
    expect(system.listeners.size).toBe(0);
  });

  it("falls back to system when storage throws", async () => {
    fakeLightQuery(true);
    localStorage.setItem("zorv_theme", "dark");
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const { restoreTheme } = await loadTheme();
    restoreTheme();
    expect(isLight()).toBe(true);
  });
});
