import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { deferred, fakeCloud, mountPage, press, settle, type Page } from "./fakeCloud.testutil";
import { AccountPanel, LegalViewsProvider, type AccountPanelProps, type LegalDocumentDialogProps, type LegalLinksProps } from "./index";

let page: Page;
let cloud: ReturnType<typeof fakeCloud>;

function render(props: Partial<AccountPanelProps> = {}): void {
  act(() => page.root.render(<AccountPanel usingCloud deps={cloud.deps} {...props} />));
}

const click = (element: HTMLElement | null | undefined) => {
  if (!element) throw new Error("nothing to click");
  act(() => element.click());
};
const minutes = () => page.q("account-minutes")!.textContent;
const error = () => page.q("account-error")?.textContent ?? null;
const signInDialogOpen = () => document.querySelector('[data-testid="signin-backdrop"]') !== null;

beforeEach(() => {
  setUiLanguage("en");
  cloud = fakeCloud();
  page = mountPage();
});
afterEach(() => page.unmount());

describe("signed in", () => {
  beforeEach(() => cloud.setAccount({ email: "ada@example.com" }));

  it("shows “—” until the first refresh answers, then whole minutes, never negative", async () => {
    const answer = deferred<unknown>();
    cloud.deps.refreshAccount.mockReturnValueOnce(answer.promise);
    render();
    expect(cloud.deps.refreshAccount).toHaveBeenCalledTimes(1);
    expect(minutes()).toBe("—");
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: 1799 });
    await act(async () => answer.resolve(undefined));
    expect(minutes()).toBe("29 min");
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: -5 });
    expect(minutes()).toBe("0 min");
  });

  it("refreshes again when the address changes, not on a balance change", () => {
    render();
    cloud.setAccount({ email: "ada@example.com", balanceSeconds: 100 });
    expect(cloud.deps.refreshAccount).toHaveBeenCalledTimes(1);
    cloud.setAccount({ email: "bob@example.com" });
    expect(cloud.deps.refreshAccount).toHaveBeenCalledTimes(2);
    expect(page.q("account-email")!.textContent).toBe("bob@example.com");
  });

  it("signs out to the signed-out face", async () => {
    render();
    click(page.q("account-sign-out"));
    await settle();
    expect(cloud.deps.signOut).toHaveBeenCalledTimes(1);
    expect(page.q("account-sign-in")).not.toBeNull();
    expect(page.q("account-delete")).toBeNull();
  });

  it("shows a failed sign-out's message and is busy meanwhile", async () => {
    const answer = deferred();
    cloud.deps.signOut.mockReturnValueOnce(answer.promise);
    render();
    click(page.q("account-sign-out"));
    expect((page.q("account-refresh") as HTMLButtonElement).disabled).toBe(true);
    await act(async () => answer.reject(new Error("Sign-out failed")));
    expect(error()).toBe("Sign-out failed");
    expect((page.q("account-refresh") as HTMLButtonElement).disabled).toBe(false);
  });

  it("asks before deleting; Cancel closes the question without deleting", () => {
    render();
    click(page.q("account-delete"));
    expect(page.q("account-delete-confirm")!.textContent).toContain("This can’t be undone.");
    expect(page.q("account-delete")).toBeNull();
    click(page.q("account-delete-cancel"));
    expect(page.q("account-delete-confirm")).toBeNull();
    expect(cloud.deps.deleteAccount).not.toHaveBeenCalled();
  });

  it("deletes after confirmation and ends signed out", async () => {
    render();
    click(page.q("account-delete"));
    click(page.q("account-delete-confirm-button"));
    await settle();
    expect(cloud.deps.deleteAccount).toHaveBeenCalledTimes(1);
    expect(page.q("account-delete-confirm")).toBeNull();
    expect(page.q("account-sign-in")).not.toBeNull();
  });

  it("shows a failed deletion's message and closes the confirmation", async () => {
    cloud.deps.deleteAccount.mockRejectedValueOnce(new Error("Delete failed. Check your network connection"));
    render();
    click(page.q("account-delete"));
    click(page.q("account-delete-confirm-button"));
    await settle();
    expect(error()).toBe("Delete failed. Check your network connection");
    expect(page.q("account-delete-confirm")).toBeNull();
    expect(page.q("account-email")).not.toBeNull();
  });

  it.each([
    [true, "account-using-cloud"],
    [false, "account-own-keys"],
  ])("with usingCloud %s shows %s", (usingCloud, shown) => {
    const onSwitchToCloud = vi.fn();
    render({ usingCloud, onSwitchToCloud });
    expect(page.q(shown)).not.toBeNull();
    if (!usingCloud) {
      click(page.button("Switch to Zorv Cloud"));
      expect(onSwitchToCloud).toHaveBeenCalledTimes(1);
    }
  });

  it("offers no switch without onSwitchToCloud", () => {
    render({ usingCloud: false });
    expect(page.q("account-own-keys")).toBeNull();
    expect(page.q("account-using-cloud")).toBeNull();
  });
});

describe("restoring", () => {
  beforeEach(() => cloud.setRestoring(true));

  it("“Use another account” opens the sign-in dialog without signing out", () => {
    render();
    expect(page.text()).toContain("Restoring your sign-in.");
    click(page.q("account-other"));
    expect(signInDialogOpen()).toBe(true);
    expect(cloud.deps.signOut).not.toHaveBeenCalled();
  });

  it("“Retry now” asks the restore to try at once", () => {
    render();
    click(page.q("account-retry"));
    expect(cloud.deps.retryRestoreNow).toHaveBeenCalledTimes(1);
  });

  it("a finished restore turns the panel into the signed-in face", () => {
    render();
    cloud.setAccount({ email: "ada@example.com" });
    cloud.setRestoring(false);
    expect(page.q("account-email")!.textContent).toBe("ada@example.com");
    expect(cloud.deps.refreshAccount).toHaveBeenCalledTimes(1);
  });
});

describe("signed out", () => {
  it("opens its own sign-in dialog, which Escape closes", () => {
    render();
    expect(cloud.deps.refreshAccount).not.toHaveBeenCalled();
    click(page.q("account-sign-in"));
    expect(signInDialogOpen()).toBe(true);
    press(document.body, "Escape");
    expect(signInDialogOpen()).toBe(false);
  });

  describe("legal documents", () => {
    const viewers = () => page.all('[data-testid="legal-viewer"]').map((v) => v.textContent);
    beforeEach(() => {
      const Links = ({ onOpen }: LegalLinksProps) => (
        <button type="button" onClick={() => onOpen("terms")}>
          legal
        </button>
      );
      const Viewer = ({ doc }: LegalDocumentDialogProps) => (doc ? <div data-testid="legal-viewer">{doc}</div> : null);
      act(() =>
        page.root.render(
          <LegalViewsProvider value={{ LegalLinks: Links, LegalDocumentDialog: Viewer }}>
            <AccountPanel usingCloud deps={cloud.deps} />
          </LegalViewsProvider>,
        ),
      );
    });

    it("the panel's links open the injected viewer", () => {
      click(page.button("legal"));
      expect(viewers()).toEqual(["terms"]);
    });

    it("Escape in the sign-in dialog closes its viewer first, then the dialog", () => {
      click(page.q("account-sign-in"));
      click(page.all('[data-testid="signin-backdrop"] button').find((b) => b.textContent === "legal"));
      expect(viewers()).toEqual(["terms"]);
      press(document.body, "Escape");
      expect(viewers()).toEqual([]);
      expect(signInDialogOpen()).toBe(true);
      press(document.body, "Escape");
      expect(signInDialogOpen()).toBe(false);
    });
  });
});
