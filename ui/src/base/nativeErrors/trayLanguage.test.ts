import { beforeEach, describe, expect, it, vi } from "vitest";

const native = vi.hoisted(() => ({
  isInShell: vi.fn(() => true),
  invoke: vi.fn(async (_cmd: string, _args?: Record<string, unknown>): Promise<unknown> => null),
}));
vi.mock("../native", () => native);

import { updateTrayLanguage } from "./trayLanguage";

beforeEach(() => {
  native.isInShell.mockReturnValue(true);
  native.invoke.mockReset();
  native.invoke.mockResolvedValue(null);
});

describe("updateTrayLanguage", () => {
  it("asks the shell for the tray language", async () => {
    await updateTrayLanguage("en");
    expect(native.invoke).toHaveBeenCalledWith("set_tray_language", { lang: "en" });
  });

  it("does nothing and logs nothing outside the shell", async () => {
    native.isInShell.mockReturnValue(false);
    const consoleSpies = (["debug", "info", "warn", "error"] as const).map((m) => vi.spyOn(console, m).mockImplementation(() => {}));
    await updateTrayLanguage("zh");
    expect(native.invoke).not.toHaveBeenCalled();
    for (const spy of consoleSpies) expect(spy).not.toHaveBeenCalled();
  });

  it("only warns when the shell refuses", async () => {
    native.invoke.mockRejectedValue("tray not ready");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    await expect(updateTrayLanguage("en")).resolves.toBeUndefined();
    expect(warn.mock.calls[0][0]).toMatch(/WARN \[i18n\]: Failed to update tray language$/);
    expect(warn.mock.calls[1]).toEqual(["Data:", { error: "tray not ready" }]);
  });
});
