// Registering hotkeys with the desktop shell. All plugin calls go through one queue so the
// plugin never sees a registration and a release interleaved.
import { createSharedValue, type SharedValue } from "../../base/lib";
import { Logger } from "../../base/log";
import { Channel, invoke } from "../../base/native";

const log = new Logger("GlobalShortcut");

interface ShortcutEvent {
  state?: string;
}

/** Accelerators whose latest registration failed (another program holds them), in order. */
export const failedShortcuts: SharedValue<readonly string[]> = createSharedValue<readonly string[]>([]);

function markFailed(accelerator: string, failed: boolean): void {
  const list = failedShortcuts.get();
  if (failed === list.includes(accelerator)) return;
  failedShortcuts.set(failed ? [...list, accelerator] : list.filter((a) => a !== accelerator));
}

let queue: Promise<void> = Promise.resolve();

function enqueue(task: () => Promise<void>): Promise<void> {
  const run = queue.then(task).catch((error: unknown) => log.error("Shortcut task failed", error));
  queue = run;
  return run;
}

export interface ShortcutSet {
  /** Settles when the set's registration task has run. */
  readonly ready: Promise<void>;
  /** Releases the set after any queued work; settles when its hotkeys are unregistered. */
  release(): Promise<void>;
}

/**
 * Registers `accelerators` in order; a press of one calls `onPress` with it. Each one that is
 * already registered (say, left over from an earlier page load) is unregistered first.
 */
export function registerShortcutSet(accelerators: readonly string[], onPress: (accelerator: string) => void): ShortcutSet {
  let tornDown = false;
  const held: { accelerator: string; channel: Channel<ShortcutEvent> }[] = [];

  const ready = enqueue(async () => {
    if (tornDown) return;
    for (const accelerator of accelerators) {
      const channel = new Channel<ShortcutEvent>((event) => {
        if (event?.state === "Pressed") onPress(accelerator);
      });
      try {
        if (await invoke<boolean>("plugin:global-shortcut|is_registered", { shortcut: accelerator }))
          await invoke("plugin:global-shortcut|unregister", { shortcuts: [accelerator] });
        await invoke("plugin:global-shortcut|register", { shortcuts: [accelerator], handler: channel });
        held.push({ accelerator, channel });
        markFailed(accelerator, false);
      } catch (error) {
        channel.close();
        markFailed(accelerator, true);
        log.error(`Failed to register shortcut ${accelerator}`, error);
      }
    }
  });

  let released: Promise<void> | undefined;
  return {
    ready,
    release() {
      if (released) return released;
      tornDown = true;
      released = enqueue(async () => {
        for (const { accelerator, channel } of held.splice(0)) {
          try {
            await invoke("plugin:global-shortcut|unregister", { shortcuts: [accelerator] });
          } catch (error) {
            log.error(`Failed to unregister shortcut ${accelerator}`, error);
          }
          channel.close();
        }
      });
      return released;
    },
  };
}
