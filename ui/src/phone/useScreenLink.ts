import type { SupabaseClient } from "@supabase/supabase-js";
import { useEffect, useRef } from "react";
import { ScreenLinkChannel } from "./channel";
import type { PhoneAnswer, ScreenState } from "./phoneAnswers";
import { supabaseRealtime, type OpenRealtime } from "./realtime";
import { screenLinkStore, useScreenLinkStore, type ScreenLinkStore } from "./store";

/**
 * Keeps one channel open while the companion screen is on and has a key, and feeds it the
 * current state and answers after every render. `connect` and `store` exist for tests.
 */
export function useScreenLink(
  client: SupabaseClient | null | undefined,
  state: ScreenState,
  answers: readonly PhoneAnswer[],
  connect: (client: SupabaseClient) => OpenRealtime = supabaseRealtime,
  store: ScreenLinkStore = screenLinkStore,
): void {
  const { enabled, key } = useScreenLinkStore(store);
  const channel = useRef<ScreenLinkChannel | null>(null);
  const connectRef = useRef(connect);
  connectRef.current = connect;

  useEffect(() => {
    if (!enabled || !key || !client) return;
    const opened = new ScreenLinkChannel(key, connectRef.current(client), (count) => store.setPhones(count));
    channel.current = opened;
    return () => {
      opened.close();
      if (channel.current === opened) channel.current = null;
      store.setPhones(0);
    };
  }, [enabled, key, client, store]);

  useEffect(() => {
    channel.current?.update(state, answers);
  });
}
