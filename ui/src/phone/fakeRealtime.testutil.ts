import type { OpenRealtime, PresenceState, RealtimeHandlers } from "./realtime";

export interface FakeChannel {
  name: string;
  presenceKey: string;
  handlers: RealtimeHandlers;
  sent: Array<{ event: string; payload: Record<string, unknown> }>;
  tracked: Array<Record<string, unknown>>;
  closed: boolean;
  failSends: boolean;
  status(status: string): void;
  hello(): void;
  presence(state: PresenceState): void;
}

/** A relay that records what the desktop opens, tracks and sends. */
export function fakeRealtime(): { open: OpenRealtime; channels: FakeChannel[] } {
  const channels: FakeChannel[] = [];
  const open: OpenRealtime = (name, presenceKey, handlers) => {
    const channel: FakeChannel = {
      name,
      presenceKey,
      handlers,
      sent: [],
      tracked: [],
      closed: false,
      failSends: false,
      status: (status) => handlers.onStatus(status),
      hello: () => handlers.onHello(),
      presence: (state) => handlers.onPresenceSync(state),
    };
    channels.push(channel);
    return {
      track: (payload) => channel.tracked.push(payload),
      send: (event, payload) => {
        if (channel.closed) throw new Error("send on a closed channel");
        channel.sent.push({ event, payload });
        return channel.failSends ? Promise.reject(new Error("timed out")) : Promise.resolve();
      },
      close: () => {
        channel.closed = true;
      },
    };
  };
  return { open, channels };
}
