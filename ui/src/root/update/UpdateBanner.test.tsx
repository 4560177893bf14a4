import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { mount, click, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { afterFirstPaint, resetFirstPaint } from "../../base/lib";
import { UpdateBanner } from "./UpdateBanner";
import { manualDownloadUrl, progressPercent, type DownloadEvent, type UpdateInfo, type UpdaterBridge } from "./updater";

const update = (url?: unknown): UpdateInfo => ({
  rid: 7,
  version: "0.2.0",
  currentVersion: "0.1.35",
  rawJson: { version: "0.2.0", platforms: url === undefined ? {} : { "windows-x86_64": { url } } },
});

function deferred() {
  let resolve!: () => void, reject!: (e: unknown) => void;
  const promise = new Promise<void>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

function fakeBridge(found: UpdateInfo | null | Error) {
  const install = deferred();
  let emit: (e: DownloadEvent) => void = () => {};
  const bridge = {
    check: vi.fn(() => (found instanceof Error ? Promise.reject(found.message) : Promise.resolve(found))),
    downloadAndInstall: vi.fn((_u: UpdateInfo, onEvent: (e: DownloadEvent) => void) => {
      emit = onEvent;
      return install.promise;
    }),
    restart: vi.fn(() => Promise.resolve()),
    openUrl: vi.fn(() => Promise.resolve()),
  } satisfies UpdaterBridge;
  return { bridge, install, emit: (e: DownloadEvent) => act(() => emit(e)) };
}

// The check starts once the first frame is painted.
const flush = () => act(() => afterFirstPaint());

describe("manualDownloadUrl", () => {
  it.each([
    ["https://dl.example/z.exe", "https://dl.example/z.exe"],
    ["http://dl.example/z.exe", undefined],
    [42, undefined],
    [undefined, undefined],
  ])("%s -> %s", (url, expected) => expect(manualDownloadUrl(update(url))).toBe(expected));
});

describe("progressPercent", () => {
  it("rounds, caps at 100 and is absent without a total", () => {
    expect([333, 666, 1000, 1500].map((r) => progressPercent(r, 1000))).toEqual([33, 67, 100, 100]);
    expect(progressPercent(500, 0)).toBeUndefined();
  });
});

describe("UpdateBanner", () => {
  let view: Mounted | undefined;
  const text = () => view?.byTestId("update-text")?.textContent;
  beforeEach(() => setUiLanguage("en"));
  afterEach(() => {
    view?.unmount();
    view = undefined;
    vi.restoreAllMocks();
  });

  it("shows nothing and logs nothing when no update exists", async () => {
    const log = vi.spyOn(console, "log");
    const warn = vi.spyOn(console, "warn");
    const { bridge } = fakeBridge(null);
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    expect(bridge.check).toHaveBeenCalledTimes(1);
    expect(view.byTestId("update-banner")).toBeNull();
    expect(log).not.toHaveBeenCalled();
    expect(warn).not.toHaveBeenCalled();
  });

  it("checks only after the first frame is painted", async () => {
    resetFirstPaint();
    const { bridge } = fakeBridge(null);
    view = mount(<UpdateBanner updater={bridge} />);
    await act(async () => {});
    expect(bridge.check).not.toHaveBeenCalled();
    await flush();
    expect(bridge.check).toHaveBeenCalledTimes(1);
  });

  it("does not check when disabled, and a failed check is only logged", async () => {
    const off = fakeBridge(update());
    view = mount(<UpdateBanner enabled={false} updater={off.bridge} />);
    await flush();
    expect(off.bridge.check).not.toHaveBeenCalled();
    view.unmount();

    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    view = mount(<UpdateBanner updater={fakeBridge(new Error("offline")).bridge} />);
    await flush();
    expect(view.byTestId("update-banner")).toBeNull();
    expect(warn.mock.calls.flat().join(" ")).toContain("检查更新失败");
  });

  it("offers the version, shows progress and restarts after installing", async () => {
    const { bridge, install, emit } = fakeBridge(update("https://dl.example/z.exe"));
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    expect(view.byTestId("update-banner")?.getAttribute("role")).toBe("status");
    expect(text()).toBe("Version 0.2.0 is available");
    expect(view.byTestId("update-install")?.textContent).toBe("Update & restart");

    click(view.byTestId("update-install"));
    expect(bridge.downloadAndInstall).toHaveBeenCalledWith(expect.objectContaining({ rid: 7 }), expect.any(Function));
    expect(text()).toBe("Downloading update…");
    expect(view.byTestId("update-install")).toBeNull();
    emit({ event: "Started", data: { contentLength: 1000 } });
    expect(text()).toBe("Downloading update 0%");
    const shown: string[] = [];
    for (const chunkLength of [333, 333, 334]) {
      emit({ event: "Progress", data: { chunkLength } });
      shown.push(text() ?? "");
    }
    expect(shown).toEqual(["Downloading update 33%", "Downloading update 67%", "Downloading update 100%"]);
    emit({ event: "Finished" });
    expect(bridge.restart).not.toHaveBeenCalled();
    install.resolve();
    await flush();
    expect(bridge.restart).toHaveBeenCalledTimes(1);
  });

  it("keeps the ellipsis when the length is unknown", async () => {
    const { bridge, emit } = fakeBridge(update());
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    click(view.byTestId("update-install"));
    emit({ event: "Started", data: {} });
    emit({ event: "Progress", data: { chunkLength: 5000 } });
    expect(text()).toBe("Downloading update…");
  });

  it.each([
    ["https://dl.example/z.exe", true],
    ["http://dl.example/z.exe", false],
    [undefined, false],
  ])("after a failure offers Retry, and the manual link only for https (%s)", async (url, offered) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { bridge, install } = fakeBridge(update(url));
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    expect(view.byTestId("update-manual")).toBeNull();
    click(view.byTestId("update-install"));
    install.reject("the update's signature does not match");
    await flush();
    expect(text()).toBe("Auto-update failed. Retry or download it manually");
    expect(view.byTestId("update-install")?.textContent).toBe("Retry");
    expect(bridge.restart).not.toHaveBeenCalled();
    expect(Boolean(view.byTestId("update-manual"))).toBe(offered);
    if (offered) {
      click(view.byTestId("update-manual"));
      expect(bridge.openUrl).toHaveBeenCalledWith(url);
    }
    click(view.byTestId("update-install"));
    expect(bridge.downloadAndInstall).toHaveBeenCalledTimes(2);
  });

  it("a failed restart also shows the failure", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const { bridge, install } = fakeBridge(update());
    bridge.restart.mockImplementation(() => Promise.reject("no restart"));
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    click(view.byTestId("update-install"));
    install.resolve();
    await flush();
    expect(text()).toBe("Auto-update failed. Retry or download it manually");
    expect(error.mock.calls.flat().join(" ")).toContain("安装更新失败");
  });

  it("Update later drops the offer", async () => {
    const { bridge } = fakeBridge(update());
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    expect(view.byTestId("update-later")?.getAttribute("aria-label")).toBe("Update later");
    click(view.byTestId("update-later"));
    // The notice slides out first, still naming the version; on a busy machine that can take longer than its 0.3 s.
    expect(text()).toBe("Version 0.2.0 is available");
    for (let waited = 0; view.byTestId("update-banner") && waited < 5000; waited += 100) {
      await act(() => new Promise((r) => setTimeout(r, 100)));
    }
    expect(view.byTestId("update-banner")).toBeNull();
  });

  it("uses Chinese texts outside English", async () => {
    setUiLanguage("zh");
    const { bridge } = fakeBridge(update());
    view = mount(<UpdateBanner updater={bridge} />);
    await flush();
    expect(text()).toBe("新版本 0.2.0 可用");
    expect(view.byTestId("update-install")?.textContent).toBe("更新并重启");
  });
});
