import { describe, expect, it, vi } from "vitest";
import { ENABLED_KEY, PAIRING_KEY_KEY, ScreenLinkStore } from "./store";

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
  };
}

const keys = () => {
  let n = 0;
  return () => ["NEWKEY222222", "NEWKEY333333", "NEWKEY444444"][n++];
};

describe("ScreenLinkStore", () => {
  it.each([
    [{ [ENABLED_KEY]: "1", [PAIRING_KEY_KEY]: "abcd-efgh-jk23" }, true, "ABCDEFGHJK23"],
    [{ [ENABLED_KEY]: "true", [PAIRING_KEY_KEY]: "ABCDEFGHJK2O" }, false, ""],
    [{}, false, ""],
  ])("starts from storage %j", (stored, enabled, key) => {
    expect(new ScreenLinkStore(memoryStorage(stored), keys()).get()).toEqual({ enabled, key, phones: 0 });
  });

  it("switching on with a key that does not normalise generates and stores a new one", () => {
    const storage = memoryStorage({ [PAIRING_KEY_KEY]: "bad" });
    const store = new ScreenLinkStore(storage, keys());
    store.setEnabled(true);
    expect(store.get()).toEqual({ enabled: true, key: "NEWKEY222222", phones: 0 });
    expect(storage.data.get(PAIRING_KEY_KEY)).toBe("NEWKEY222222");
    expect(storage.data.get(ENABLED_KEY)).toBe("1");
  });

  it("switching off zeroes the phones and keeps the key; on again reuses it", () => {
    const storage = memoryStorage({ [ENABLED_KEY]: "1", [PAIRING_KEY_KEY]: "ABCDEFGHJK23" });
    const store = new ScreenLinkStore(storage, keys());
    store.setPhones(2);
    store.setEnabled(false);
    expect(store.get()).toEqual({ enabled: false, key: "ABCDEFGHJK23", phones: 0 });
    expect(storage.data.get(ENABLED_KEY)).toBe("0");
    store.setEnabled(true);
    expect(store.get().key).toBe("ABCDEFGHJK23");
  });

  it("repair replaces the key, zeroes phones and keeps the flag", () => {
    const storage = memoryStorage({ [ENABLED_KEY]: "1", [PAIRING_KEY_KEY]: "ABCDEFGHJK23" });
    const store = new ScreenLinkStore(storage, keys());
    store.setPhones(1);
    store.repair();
    expect(store.get()).toEqual({ enabled: true, key: "NEWKEY222222", phones: 0 });
    expect(storage.data.get(PAIRING_KEY_KEY)).toBe("NEWKEY222222");
  });

  it("tells listeners of changes only, and stops after unsubscribe", () => {
    const store = new ScreenLinkStore(memoryStorage(), keys());
    const listener = vi.fn();
    const unsubscribe = store.subscribe(listener);
    store.setPhones(0);
    expect(listener).not.toHaveBeenCalled();
    store.setPhones(3);
    expect(listener).toHaveBeenCalledTimes(1);
    unsubscribe();
    store.setPhones(4);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it("works in memory when storage throws", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("denied");
      },
    };
    const store = new ScreenLinkStore(broken, keys());
    store.setEnabled(true);
    expect(store.get()).toEqual({ enabled: true, key: "NEWKEY222222", phones: 0 });
  });
});
