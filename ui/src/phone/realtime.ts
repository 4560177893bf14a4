import type { SupabaseClient } from "@supabase/supabase-js";

/** Presence entries by presence key, as the relay reports them at every sync. */
export type PresenceState = Record<string, ReadonlyArray<Record<string, unknown>>>;

export interface RealtimeHandlers {
  onHello(): void;
  onPresenceSync(state: PresenceState): void;
  onStatus(status: string): void;
}

/** One open broadcast channel; `send` rejects when the relay does not accept the message. */
export interface RealtimeLink {
  track(payload: Record<string, unknown>): void;
  send(event: string, payload: Record<string, unknown>): Promise<void>;
  close(): void;
}

export type OpenRealtime = (name: string, presenceKey: string, handlers: RealtimeHandlers) => RealtimeLink;

/** Realtime channels of the hosted-backend client. */
export function supabaseRealtime(client: SupabaseClient): OpenRealtime {
  return (name, presenceKey, handlers) => {
    const channel = client.channel(name, {
      config: { broadcast: { self: false }, presence: { key: presenceKey } },
    });
    channel.on("broadcast", { event: "hello" }, () => handlers.onHello());
    channel.on("presence", { event: "sync" }, () => handlers.onPresenceSync(channel.presenceState()));
    channel.subscribe((status) => handlers.onStatus(status));
    return {
      track: (payload) => {
        void channel.track(payload).catch(() => undefined);
      },
      send: async (event, payload) => {
        const result = await channel.send({ type: "broadcast", event, payload });
        if (result !== "ok") throw new Error(String(result));
      },
      close: () => {
        void client.removeChannel(channel).catch(() => undefined);
      },
    };
  };
}
