// The X desktop around the program, seen and driven through the X server the way a person's
// hands and eyes would: window states and geometry (xprop, xwininfo, xdotool), real pointer and
// key input (XTest through xdotool), and the two kinds of tray host found on Linux desktops.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const run = (cmd, args) => execFileSync(cmd, args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
const tryRun = (cmd, args) => {
  try {
    return run(cmd, args);
  } catch {
    return "";
  }
};

export const xdotool = (...args) => run("xdotool", args.map(String));

/** Waits until `fn` answers something truthy; fails with `what` after `timeout` ms. */
export async function until(fn, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await fn();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

/** Windows whose _NET_WM_PID is `pid`, mapped or not. */
export function windowsOf(pid) {
  return tryRun("xdotool", ["search", "--pid", String(pid)])
    .split("\n")
    .filter(Boolean)
    .map(Number);
}

/** The window manager's client windows of `pid` (openbox's _NET_CLIENT_LIST). */
export function managedWindowsOf(pid) {
  const list = tryRun("xprop", ["-root", "_NET_CLIENT_LIST"]).match(/0x[0-9a-f]+/g) ?? [];
  return list.map(Number).filter((w) => tryRun("xprop", ["-id", String(w), "_NET_WM_PID"]).includes(`= ${pid}`));
}

/** The program's main window: its managed window titled like the product. */
export async function mainWindow(app) {
  return until(() => managedWindowsOf(app.pid).find((w) => /^Zorv( AI)?$/.test(windowName(w))), "the main window");
}

export function windowName(w) {
  return tryRun("xdotool", ["getwindowname", String(w)]).trim();
}

export function isViewable(w) {
  return tryRun("xwininfo", ["-id", String(w)]).includes("Map State: IsViewable");
}

/** "Normal", "Iconic", or "" for a withdrawn window. */
export function wmState(w) {
  return tryRun("xprop", ["-id", String(w), "WM_STATE"]).match(/window state: (\w+)/)?.[1] ?? "";
}

export function activeWindow() {
  return Number(tryRun("xprop", ["-root", "_NET_ACTIVE_WINDOW"]).match(/0x[0-9a-f]+/)?.[0] ?? 0);
}

/** Outer geometry in screen pixels: {x, y, width, height}. */
export function geometry(w) {
  const out = tryRun("xwininfo", ["-id", String(w)]);
  const n = (label) => Number(out.match(new RegExp(`${label}:\\s+(-?\\d+)`))?.[1]);
  return { x: n("Absolute upper-left X"), y: n("Absolute upper-left Y"), width: n("Width"), height: n("Height") };
}

export function property(w, name) {
  return tryRun("xprop", ["-id", String(w), name]);
}

/** Viewable windows of `pid` whose _NET_WM_WINDOW_TYPE is `type` (e.g. "TOOLTIP", "POPUP_MENU"). */
export function viewableWindowsOfType(pid, type) {
  return windowsOf(pid).filter(
    (w) => isViewable(w) && property(w, "_NET_WM_WINDOW_TYPE").includes(`_NET_WM_WINDOW_TYPE_${type}`),
  );
}

/** The centre of a window, in screen pixels. */
export function centre(w) {
  const g = geometry(w);
  return { x: g.x + Math.floor(g.width / 2), y: g.y + Math.floor(g.height / 2) };
}

/** Moves the pointer to `at` and waits until it is there (`--sync` would wait forever when it already is). */
export function moveTo({ x, y }) {
  const now = xdotool("getmouselocation", "--shell");
  if (now.includes(`X=${x}\n`) && now.includes(`Y=${y}\n`)) return;
  xdotool("mousemove", "--sync", x, y);
}

// ---- tray hosts ---------------------------------------------------------------------------

function stopProcess(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once("exit", () => resolve());
    // The panel's plugins run in helper processes of their own; they go with it.
    for (const pid of tryRun("pgrep", ["-P", String(child.pid)]).split(/\s+/).filter(Boolean)) {
      try {
        process.kill(Number(pid), "SIGTERM");
      } catch {
        // gone already
      }
    }
    child.kill("SIGTERM");
    setTimeout(() => child.kill("SIGKILL"), 3000).unref();
  });
}

/**
 * trayer: an XEmbed system tray at the bottom right of the screen. Docked icons become
 * children of its window.
 */
export async function startTrayer() {
  const child = spawn(
    "trayer",
    ["--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "32", "--SetDockType", "true"],
    { stdio: "ignore" },
  );
  const window = await until(() => windowsOf(child.pid).find((w) => isViewable(w)), "trayer's window");
  return { kind: "xembed", pid: child.pid, window, stop: () => stopProcess(child) };
}

const PANEL_CONFIG = `<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="30"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="30"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
`;

/**
 * xfce4-panel with only its notification area, which is a StatusNotifier host (and an XEmbed
 * tray besides). Its settings daemon is started by the session bus and reads the test session's
 * configuration folder, so the panel's settings are written there.
 */
export async function startXfcePanel() {
  const folder = path.join(process.env.XDG_CONFIG_HOME, "xfce4", "xfconf", "xfce-perchannel-xml");
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, "xfce4-panel.xml"), PANEL_CONFIG);
  const child = spawn("xfce4-panel", [], { stdio: "ignore" });
  await until(() => statusNotifierHostRegistered(), "the StatusNotifier host", 15000);
  return { kind: "sni", pid: child.pid, stop: () => stopProcess(child) };
}

/** The panel's notification area: the plug window its icons are drawn in, and its process. */
export async function xfceTrayArea(panel) {
  return until(() => {
    const plugins = tryRun("pgrep", ["-P", String(panel.pid)]).split(/\s+/).filter(Boolean).map(Number);
    for (const pid of plugins) {
      const window = windowsOf(pid).find((w) => isViewable(w) && geometry(w).width < 200);
      if (window) return { window, pid };
    }
    return undefined;
  }, "the panel's notification area");
}

// ---- session bus --------------------------------------------------------------------------

export function gdbus(...args) {
  return run("gdbus", ["call", "--session", ...args]);
}

export function statusNotifierHostRegistered() {
  return tryRun("gdbus", [
    "call", "--session", "--dest", "org.kde.StatusNotifierWatcher", "--object-path", "/StatusNotifierWatcher",
    "--method", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered",
  ]).includes("true");
}

export function registeredItems() {
  return tryRun("gdbus", [
    "call", "--session", "--dest", "org.kde.StatusNotifierWatcher", "--object-path", "/StatusNotifierWatcher",
    "--method", "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems",
  ]);
}
