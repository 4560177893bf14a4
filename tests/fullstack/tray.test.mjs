// The tray icon of the real program on real tray hosts from Debian, clicked through the X server:
// an XEmbed system tray (trayer), a StatusNotifier host (xfce4-panel's notification area), no
// host at all, and hosts that come and go while the program runs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { alive, startApp } from "./harness.mjs";
import {
  activeWindow, centre, gdbus, geometry, isViewable, mainWindow, moveTo, registeredItems, sleep, startTrayer,
  startXfcePanel, until, viewableWindowsOfType, windowsOf, wmState, xdotool, xfceTrayArea,
} from "./desktop.mjs";

// Programs and hosts a test started end with it, the program first.
async function open(t, options) {
  const app = await startApp(options);
  t.after(() => app.close());
  return app;
}
async function host(t, start) {
  const h = await start();
  t.after(() => h.stop());
  return h;
}

const isShown = (app) => app.invoke("plugin:tray|is_shown", { id: "main" });

/** Clicks the page's own "Hide to tray" button. */
function pressHideToTray(app) {
  return app.run(() => document.querySelector('[aria-label="收到托盘"], [aria-label="Hide to tray"]').click());
}
const hideTooltip = (app) =>
  app.run(() => document.querySelector('[aria-label="收到托盘"], [aria-label="Hide to tray"]').title);

/** Left button down on the icon, then up: nothing may happen before the release. */
async function pressAndRelease(at, main) {
  moveTo(at);
  xdotool("mousedown", 1);
  await sleep(400);
  assert.equal(isViewable(main), false, "the press alone must not show the window");
  xdotool("mouseup", 1);
  await until(() => isViewable(main) && activeWindow() === main, "the window shown and focused after the release");
}

/** Opens the tray menu with a right click, checks it does not show the window, picks item `index`. */
async function chooseFromMenu(at, menuOwner, index) {
  moveTo(at);
  xdotool("click", 3);
  await until(() => viewableWindowsOfType(menuOwner, "POPUP_MENU").length > 0, "the tray menu");
  for (let i = 0; i <= index; i++) xdotool("key", "Down");
  xdotool("key", "Return");
}

/** Hides the window through the page and waits until it is withdrawn. */
async function hideThroughPage(app, main) {
  await pressHideToTray(app);
  await until(() => !isViewable(main) && wmState(main) === "", "the window hidden");
}

test("with no tray host nothing is shown, and Hide to tray minimises instead of stranding the window", async (t) => {
  const app = await open(t);
  const main = await mainWindow(app);
  await sleep(500); // long enough to find no host on the bus and no XEmbed tray on the screen
  assert.equal(await isShown(app), false);
  await until(async () => /没有显示托盘图标，将改为最小化|shows no tray icon, so the window is minimized/.test(await hideTooltip(app)),
    "the button's tooltip saying why it minimises");
  await pressHideToTray(app);
  await until(() => wmState(main) === "Iconic", "the window minimised");
  assert.equal(await app.invoke("plugin:tray|is_shown", { id: "other" }), false);
  await assert.rejects(app.invoke("plugin:tray|is_shown", {}), /missing required key id/);
});

test("in an XEmbed tray: tooltip, left-click release shows the window, right click opens the menu", async (t) => {
  const tray = await host(t, startTrayer);
  const app = await open(t);
  const main = await mainWindow(app);
  await until(() => isShown(app), "the icon docked in the tray");
  const area = geometry(tray.window);
  const icon = windowsOf(app.pid).find((w) => {
    const g = geometry(w);
    return w !== main && isViewable(w) && g.x >= area.x && g.x + g.width <= area.x + area.width;
  });
  assert.ok(icon, "the icon is a window docked inside the tray");
  const at = centre(icon);
  await until(async () => /点击桌面面板里的 Zorv AI 图标恢复|click the Zorv AI icon in your desktop panel to restore/.test(await hideTooltip(app)),
    "the button's tooltip naming the tray");

  moveTo(at);
  await until(() => viewableWindowsOfType(app.pid, "TOOLTIP").length > 0, "the icon's tooltip");

  await hideThroughPage(app, main);
  await pressAndRelease(at, main);

  await app.invoke("plugin:window|minimize", { label: "main" });
  await until(() => wmState(main) === "Iconic", "the window minimised");
  xdotool("click", 1);
  await until(() => wmState(main) === "Normal" && activeWindow() === main, "the window restored and focused");

  await hideThroughPage(app, main);
  await chooseFromMenu(at, app.pid, 0); // "显示 Zorv"
  await until(() => isViewable(main) && activeWindow() === main, "the window shown by the menu");

  await chooseFromMenu(at, app.pid, 1); // "退出"
  await until(() => !alive(app.pid), "the program ended by the menu's Quit");
});

test("under a StatusNotifier host: our own item answers Activate, exports its menu and its tooltip", async (t) => {
  const panel = await host(t, startXfcePanel);
  const app = await open(t, { pageSettings: { language: "en" } });
  const main = await mainWindow(app);
  await until(() => isShown(app), "the item shown by the host");
  const service = `org.kde.StatusNotifierItem-${app.pid}-1`;
  assert.match(registeredItems(), new RegExp(`${service}/StatusNotifierItem`));
  // The panel is an XEmbed tray too; the icon must not show there a second time.
  assert.deepEqual(windowsOf(app.pid).filter((w) => w !== main && isViewable(w)), []);

  const item = (property) =>
    gdbus("--dest", service, "--object-path", "/StatusNotifierItem", "--method",
      "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", property);
  const layout = () =>
    gdbus("--dest", service, "--object-path", "/MenuBar", "--method", "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "@as []");
  assert.match(item("ItemIsMenu"), /false/);
  // The page tells the shell its language once its settings are loaded.
  await until(() => /'label': <'Show Zorv'>.*'label': <'Quit'>/s.test(layout()), "the menu in the page's English");
  assert.match(item("ToolTip"), /'Zorv AI'/);
  assert.equal(await app.invoke("set_tray_language", { lang: "zh" }), null);
  await until(() => /'label': <'显示 Zorv'>.*'label': <'退出'>/s.test(layout()), "the Chinese menu");
  assert.match(item("ToolTip"), /'Zorv AI'/);

  const area = await xfceTrayArea(panel);
  const at = centre(area.window);
  await hideThroughPage(app, main);
  await pressAndRelease(at, main);

  await hideThroughPage(app, main);
  await chooseFromMenu(at, area.pid, 0); // "显示 Zorv", drawn by the host from the exported menu
  await until(() => isViewable(main) && activeWindow() === main, "the window shown by the menu");

  await chooseFromMenu(at, area.pid, 1); // "退出"
  await until(() => !alive(app.pid), "the program ended by the menu's Quit");
});

test("the icon follows tray hosts that start and stop while the program runs", async (t) => {
  const app = await open(t);
  await sleep(500);
  assert.equal(await isShown(app), false);

  const trayer = await startTrayer();
  await until(() => isShown(app), "the icon docked in the tray started later");
  await trayer.stop();
  await until(async () => !(await isShown(app)), "no icon once the tray is gone");

  const panel = await startXfcePanel();
  await until(() => isShown(app), "the item shown by the host started later");
  assert.match(registeredItems(), new RegExp(`StatusNotifierItem-${app.pid}-1`));
  await panel.stop();
  await until(async () => !(await isShown(app)), "no icon once the host is gone");
});
