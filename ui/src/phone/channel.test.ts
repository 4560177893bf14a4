import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ScreenLinkChannel } from "./channel";
import { fakeRealtime } from "./fakeRealtime.testutil";
import { buildPhoneAnswers, type PhoneAnswer, type PhoneChatMessage } from "./phoneAnswers";

const KEY = "ABCDEFGHJK23";

function answer(n: number, text = `a${n}`, done = true): PhoneAnswer {
  return { id: `u${n}`, index: n, question: `q${n}`, answer: text, done, source: "ai" };
}

function setup() {
  const relay = fakeRealtime();
  const setPhones = vi.fn();
  const channel = new ScreenLinkChannel(KEY, relay.open, setPhones);
  const fake = relay.channels[0];
  const events = () => fake.sent.map((s) => s.event);
  return { channel, fake, setPhones, events };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("ScreenLinkChannel", () => {
  it("opens the key's channel under a short desktop presence key", () => {
    const { fake } = setup();
    expect(fake.name).toBe("zorv-screen-" + KEY);
    expect(fake.presenceKey).toBe("desktop-ABCD");
  });

  it("sends nothing before SUBSCRIBED, then tracks and sends one full sync of the newest values", () => {
    const { channel, fake, events } = setup();
    channel.update({ listening: true }, [answer(1)]);
    vi.advanceTimersByTime(500);
    fake.hello();
    fake.status("CHANNEL_ERROR");
    expect(fake.sent).toEqual([]);

    fake.status("SUBSCRIBED");
    expect(fake.tracked).toEqual([{ role: "desktop" }]);
    expect(fake.sent).toEqual([{ event: "sync", payload: { v: 1, state: { listening: true }, answers: [answer(1)] } }]);
    expect(Object.keys(fake.sent[0].payload)[0]).toBe("v");

    // Same values again: nothing changed since the sync.
    channel.update({ listening: true }, [answer(1)]);
    vi.advanceTimersByTime(150);
    expect(events()).toEqual(["sync"]);
  });

  it("batches updates into one flush per 150 ms carrying the newest values", () => {
    const { channel, fake } = setup();
    fake.status("SUBSCRIBED");
    fake.sent.length = 0;
    channel.update({ listening: true }, [answer(1, "Hel", false)]);
    vi.advanceTimersByTime(100);
    channel.update({ listening: true }, [answer(1, "Hello", false)]);
    vi.advanceTimersByTime(49);
    expect(fake.sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(fake.sent).toEqual([
      { event: "state", payload: { v: 1, listening: true } },
      { event: "answer", payload: { v: 1, ...answer(1, "Hello", false) } },
    ]);
  });

  it("resends only answers that changed, including done turning true when streaming stops", () => {
    const { channel, fake } = setup();
    const messages: PhoneChatMessage[] = [
      { id: "u1", role: "user", content: "q1" },
      { id: "b1", role: "assistant", content: "a1" },
      { id: "u2", role: "user", content: "q2" },
      { id: "b2", role: "assistant", content: "partial" },
    ];
    const state = { listening: true, profile: "Alex", discreet: false };
    channel.update(
      state,
      buildPhoneAnswers(messages, true, () => ({ source: "ai" })),
    );
    fake.status("SUBSCRIBED");
    fake.sent.length = 0;

    channel.update(
      state,
      buildPhoneAnswers(messages, false, () => ({ source: "ai" })),
    );
    vi.advanceTimersByTime(150);
    expect(fake.sent).toEqual([
      { event: "answer", payload: { v: 1, id: "u2", index: 2, question: "q2", answer: "partial", done: true, source: "ai" } },
    ]);

    channel.update(
      { ...state, listening: false },
      buildPhoneAnswers(messages, false, () => ({ source: "ai" })),
    );
    vi.advanceTimersByTime(150);
    expect(fake.sent.slice(1)).toEqual([{ event: "state", payload: { v: 1, listening: false, profile: "Alex", discreet: false } }]);
  });

  it("keeps only the last 60 answers with their original index", () => {
    const { channel, fake } = setup();
    const all = Array.from({ length: 65 }, (_, i) => answer(i + 1));
    channel.update({ listening: true }, all);
    fake.status("SUBSCRIBED");
    const sent = fake.sent[0].payload.answers as PhoneAnswer[];
    expect(sent).toHaveLength(60);
    expect(sent[0].index).toBe(6);
    expect(sent[59].index).toBe(65);
  });

  it("sends state but no answers for an empty list", () => {
    const { channel, fake } = setup();
    fake.status("SUBSCRIBED");
    fake.sent.length = 0;
    channel.update({ listening: true }, []);
    vi.advanceTimersByTime(150);
    expect(fake.sent).toEqual([{ event: "state", payload: { v: 1, listening: true } }]);
  });

  it("a late phone gets the whole list on hello and again on re-subscription", () => {
    const { channel, fake, events } = setup();
    fake.status("SUBSCRIBED");
    channel.update({ listening: true }, [answer(1), answer(2)]);
    vi.advanceTimersByTime(150);
    expect(events()).toEqual(["sync", "state", "answer", "answer"]);

    fake.hello();
    expect(fake.sent[4]).toEqual({
      event: "sync",
      payload: { v: 1, state: { listening: true }, answers: [answer(1), answer(2)] },
    });
    fake.status("TIMED_OUT");
    fake.status("SUBSCRIBED");
    expect(events().slice(5)).toEqual(["sync"]);
  });

  it("counts phone presences under every key", () => {
    const { fake, setPhones } = setup();
    fake.presence({
      "desktop-ABCD": [{ role: "desktop" }],
      p1: [{ role: "phone" }, { role: "phone" }],
      p2: [{ role: "phone" }, { role: "tablet" }],
    });
    expect(setPhones).toHaveBeenLastCalledWith(3);
  });

  it("logs the connection warning and keeps the channel", () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { fake } = setup();
    fake.status("CHANNEL_ERROR");
    expect(warn.mock.calls.flat().join(" ")).toContain("Screen channel not connected");
    expect(fake.closed).toBe(false);
  });

  it("a failed send is logged, not retried, and resent only when it changes", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { channel, fake, events } = setup();
    fake.status("SUBSCRIBED");
    fake.failSends = true;
    channel.update({ listening: true }, [answer(1)]);
    vi.advanceTimersByTime(150);
    await vi.runAllTimersAsync();
    expect(warn.mock.calls.flat().join(" ")).toContain("Screen send failed");
    fake.failSends = false;
    channel.update({ listening: true }, [answer(1)]);
    vi.advanceTimersByTime(150);
    expect(events()).toEqual(["sync", "state", "answer"]);
    channel.update({ listening: true }, [answer(1, "a1 more")]);
    vi.advanceTimersByTime(150);
    expect(events()).toEqual(["sync", "state", "answer", "answer"]);
  });

  it("close cancels the pending flush and ignores later updates and reports", () => {
    const { channel, fake, setPhones } = setup();
    fake.status("SUBSCRIBED");
    channel.update({ listening: true }, [answer(1)]);
    channel.close();
    vi.advanceTimersByTime(1000);
    channel.update({ listening: false }, []);
    fake.hello();
    fake.status("SUBSCRIBED");
    fake.presence({ p: [{ role: "phone" }] });
    vi.advanceTimersByTime(1000);
    expect(fake.closed).toBe(true);
    expect(fake.sent.map((s) => s.event)).toEqual(["sync"]);
    expect(setPhones).not.toHaveBeenCalled();
  });
});
