import type { SupabaseClient } from "@supabase/supabase-js";
import { expect, it, vi } from "vitest";
import { supabaseRealtime } from "./realtime";

// Stands in for the hosted-backend client's channel API, recording how the adapter uses it.
function fakeClient(sendResult: string) {
  const listeners: Record<string, () => void> = {};
  let statusCallback: (status: string) => void = () => undefined;
  const channel = {
    on: vi.fn((type: string, filter: { event: string }, cb: () => void) => {
      listeners[`${type}:${filter.event}`] = cb;
      return channel;
    }),
    subscribe: vi.fn((cb: (status: string) => void) => {
      statusCallback = cb;
      return channel;
    }),
    presenceState: () => ({ p: [{ role: "phone", presence_ref: "x" }] }),
    track: vi.fn(() => Promise.resolve("ok")),
    send: vi.fn(() => Promise.resolve(sendResult)),
  };
  const client = { channel: vi.fn(() => channel), removeChannel: vi.fn(() => Promise.resolve("ok")) };
  return { client, channel, listeners, status: (s: string) => statusCallback(s) };
}

it("opens a non-echoing broadcast channel with presence and routes its events", async () => {
  const fake = fakeClient("ok");
  const handlers = { onHello: vi.fn(), onPresenceSync: vi.fn(), onStatus: vi.fn() };
  const link = supabaseRealtime(fake.client as unknown as SupabaseClient)("zorv-screen-K", "desktop-ABCD", handlers);

  expect(fake.client.channel).toHaveBeenCalledWith("zorv-screen-K", {
    config: { broadcast: { self: false }, presence: { key: "desktop-ABCD" } },
  });
  fake.listeners["broadcast:hello"]();
  fake.listeners["presence:sync"]();
  fake.status("SUBSCRIBED");
  expect(handlers.onHello).toHaveBeenCalledTimes(1);
  expect(handlers.onPresenceSync).toHaveBeenCalledWith({ p: [{ role: "phone", presence_ref: "x" }] });
  expect(handlers.onStatus).toHaveBeenCalledWith("SUBSCRIBED");

  link.track({ role: "desktop" });
  expect(fake.channel.track).toHaveBeenCalledWith({ role: "desktop" });
  await link.send("state", { v: 1 });
  expect(fake.channel.send).toHaveBeenCalledWith({ type: "broadcast", event: "state", payload: { v: 1 } });
  link.close();
  expect(fake.client.removeChannel).toHaveBeenCalledWith(fake.channel);
});

it("rejects a send the relay did not accept", async () => {
  const fake = fakeClient("timed out");
  const link = supabaseRealtime(fake.client as unknown as SupabaseClient)("n", "k", {
    onHello: () => undefined,
    onPresenceSync: () => undefined,
    onStatus: () => undefined,
  });
  await expect(link.send("answer", { v: 1 })).rejects.toThrow("timed out");
});
