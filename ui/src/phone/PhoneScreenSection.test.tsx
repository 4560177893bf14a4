import type { SupabaseClient } from "@supabase/supabase-js";
import { act } from "react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../base/lib/dom.testutil";
import { setUiLanguage } from "../base/i18n";
import { fakeRealtime } from "./fakeRealtime.testutil";
import { PhoneScreenSection } from "./PhoneScreenSection";
import type { PhoneAnswer, ScreenState } from "./phoneAnswers";
import { screenLinkStore } from "./store";
import { useScreenLink } from "./useScreenLink";

const qr = vi.hoisted(() => ({
  calls: [] as Array<{ text: string; options: unknown; resolve: (url: string) => void; reject: (e: Error) => void }>,
}));
vi.mock("qrcode", () => ({
  default: {
    toDataURL: (text: string, options: unknown) =>
      new Promise<string>((resolve, reject) => qr.calls.push({ text, options, resolve, reject })),
  },
}));

const client = {} as SupabaseClient;
let relay: ReturnType<typeof fakeRealtime>;
let view: Mounted | undefined;

function App({ state, answers, withClient = true }: { state: ScreenState; answers: PhoneAnswer[]; withClient?: boolean }) {
  useScreenLink(withClient ? client : null, state, answers, () => relay.open);
  return <PhoneScreenSection />;
}

const text = () => view!.container.textContent ?? "";
const toggle = () => view!.container.querySelector<HTMLElement>('[role="switch"]');
const pairAgain = () => view!.byTestId("phone-pair-again");
const openChannels = () => relay.channels.filter((c) => !c.closed);
/** The index-th request for a QR code, once the section has made it (the generator loads first). */
async function qrCall(index: number) {
  await vi.waitFor(() => expect(qr.calls.length).toBeGreaterThan(index));
  return qr.calls[index];
}
async function resolveQr(index: number, url: string) {
  const call = await qrCall(index);
  await act(async () => call.resolve(url));
}

beforeEach(() => {
  setUiLanguage("en");
  relay = fakeRealtime();
  qr.calls.length = 0;
  if (screenLinkStore.get().enabled) screenLinkStore.setEnabled(false);
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.useRealTimers();
});

it("switching on shows the pairing group and opens the key's channel; off closes it and keeps the key", () => {
  view = mount(<App state={{ listening: false }} answers={[]} />);
  expect(view.byTestId("phone-connect")).toBeNull();
  expect(relay.channels).toHaveLength(0);

  click(toggle());
  const key = screenLinkStore.get().key;
  expect(key).toMatch(/^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{12}$/);
  expect(localStorage.getItem("zorv_screen_enabled")).toBe("1");
  expect(view.byTestId("phone-pairing-code")!.textContent).toBe(`${key.slice(0, 4)}-${key.slice(4, 8)}-${key.slice(8)}`);
  expect(openChannels().map((c) => c.name)).toEqual(["zorv-screen-" + key]);
  expect(view.byTestId("phone-count")!.textContent).toBe("None");

  act(() => relay.channels[0].presence({ a: [{ role: "phone" }], b: [{ role: "phone" }] }));
  expect(view.byTestId("phone-count")!.textContent).toBe("2");

  click(toggle());
  expect(screenLinkStore.get()).toEqual({ enabled: false, key, phones: 0 });
  expect(openChannels()).toHaveLength(0);
  expect(view.byTestId("phone-connect")).toBeNull();

  click(toggle());
  expect(screenLinkStore.get().key).toBe(key);
  expect(openChannels().map((c) => c.name)).toEqual(["zorv-screen-" + key]);
});

it("no client, no channel", () => {
  screenLinkStore.setEnabled(true);
  view = mount(<App state={{ listening: false }} answers={[]} withClient={false} />);
  expect(relay.channels).toHaveLength(0);
});

it("renders the phone page address as a QR code and drops a result for an old address", async () => {
  screenLinkStore.setEnabled(true);
  const first = screenLinkStore.get().key;
  view = mount(<App state={{ listening: false }} answers={[]} />);
  const firstCall = await qrCall(0);
  expect(firstCall.text).toMatch(new RegExp(`/downloads/zorv/screen/#k=${first}$`));
  expect(firstCall.options).toEqual({ margin: 1, width: 360, errorCorrectionLevel: "M" });
  expect(view.byTestId("phone-qr-placeholder")).not.toBeNull();

  act(() => screenLinkStore.repair());
  await resolveQr(0, "data:image/png;base64,OLD");
  expect(view.container.querySelector("img")).toBeNull();
  await resolveQr(1, "data:image/png;base64,NEW");
  const img = view.container.querySelector("img")!;
  expect(img.getAttribute("src")).toBe("data:image/png;base64,NEW");
  expect(img.getAttribute("alt")).toBe("Phone screen QR code");
});

it("a failed QR code leaves the empty box and the pairing code", async () => {
  screenLinkStore.setEnabled(true);
  view = mount(<App state={{ listening: false }} answers={[]} />);
  const call = await qrCall(0);
  await act(async () => call.reject(new Error("too long")));
  expect(view.byTestId("phone-qr-placeholder")).not.toBeNull();
  expect(view.byTestId("phone-pairing-code")!.textContent).not.toBe("");
});

it("pair again needs two presses, then switches key, channel and QR code", async () => {
  screenLinkStore.setEnabled(true);
  const oldKey = screenLinkStore.get().key;
  view = mount(<App state={{ listening: false }} answers={[]} />);
  act(() => relay.channels[0].presence({ a: [{ role: "phone" }] }));

  click(pairAgain());
  expect(pairAgain()!.textContent).toBe("Confirm new pairing code");
  expect(screenLinkStore.get().key).toBe(oldKey);

  click(pairAgain());
  const newKey = screenLinkStore.get().key;
  expect(newKey).not.toBe(oldKey);
  expect(pairAgain()!.textContent).toBe("Pair again");
  expect(screenLinkStore.get().phones).toBe(0);
  expect(relay.channels[0].closed).toBe(true);
  expect(openChannels().map((c) => c.name)).toEqual(["zorv-screen-" + newKey]);
  await vi.waitFor(() => expect(qr.calls.at(-1)!.text).toContain("#k=" + newKey));
});

it("leaving the section disarms pair again", () => {
  screenLinkStore.setEnabled(true);
  view = mount(<PhoneScreenSection />);
  click(pairAgain());
  view.render(<div />);
  view.render(<PhoneScreenSection />);
  expect(pairAgain()!.textContent).toBe("Pair again");
});

it("shows the count with its unit in Chinese", () => {
  setUiLanguage("zh");
  screenLinkStore.setEnabled(true);
  view = mount(<PhoneScreenSection />);
  expect(view.byTestId("phone-count")!.textContent).toBe("没有");
  act(() => screenLinkStore.setPhones(1));
  expect(view.byTestId("phone-count")!.textContent).toBe("1 台");
  expect(text()).toContain("打开手机副屏");
});

it("feeds the channel after every render, first as a full sync at SUBSCRIBED", () => {
  vi.useFakeTimers();
  screenLinkStore.setEnabled(true);
  const answer: PhoneAnswer = { id: "u1", index: 1, question: "q", answer: "", done: false, source: "ai" };
  view = mount(<App state={{ listening: true }} answers={[answer]} />);
  const channel = relay.channels[0];
  act(() => channel.status("SUBSCRIBED"));
  expect(channel.sent).toEqual([{ event: "sync", payload: { v: 1, state: { listening: true }, answers: [answer] } }]);

  view.render(<App state={{ listening: true }} answers={[{ ...answer, answer: "a", done: true }]} />);
  act(() => vi.advanceTimersByTime(150));
  expect(channel.sent.slice(1)).toEqual([{ event: "answer", payload: { v: 1, ...answer, answer: "a", done: true } }]);
});
