import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../base/lib/dom.testutil";
import { setUiLanguage } from "../base/i18n";
import { StatusBanners, type StatusBannersProps } from "./StatusBanners";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

const base: StatusBannersProps = {
  online: true,
  listening: false,
  restoring: false,
  onRetryRestore: vi.fn(),
  reconnecting: false,
  reading: null,
  failure: null,
  onRetryFailed: vi.fn(),
  onDismissFailure: vi.fn(),
};

describe("StatusBanners", () => {
  it("shows nothing while all is well", () => {
    view = mount(<StatusBanners {...base} />);
    expect(view.container.textContent).toBe("");
  });

  it("words the offline strip by whether listening goes on", () => {
    view = mount(<StatusBanners {...base} online={false} />);
    expect(view.byTestId("banner-offline")?.textContent).toBe("You’re offline");
    view.render(<StatusBanners {...base} online={false} listening />);
    expect(view.byTestId("banner-offline")?.textContent).toBe(
      "You’re offline. Still listening, but speech may be missed until the connection is back",
    );
  });

  it("tells reading progress and keeps a partial answer on failure", () => {
    view = mount(<StatusBanners {...base} reading={{ done: 1, total: 3 }} failure={{ message: "Timed out", partial: true }} />);
    expect(view.byTestId("banner-reading")?.textContent).toBe("Reading the problem: 1 of 3 pages");
    expect(view.byTestId("chat-error")?.textContent).toContain("Timed out. What was written so far is kept below");
    view
      .all("button")
      .find((b) => b.textContent === "Retry")!
      .click();
    expect(base.onRetryFailed).toHaveBeenCalled();
  });
});
