// A stand-in for the desktop shell's global-shortcut plugin: which accelerators are registered
// to which channel, which ones another program holds, and key presses delivered to channels.
export interface FakeShortcutShell {
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Accelerator -> channel id, as the plugin holds them. */
  registered: Map<string, number>;
  /** Accelerators another program holds: registering them fails. */
  heldElsewhere: Set<string>;
  /** Makes calls of `cmd` wait until the returned function is called. */
  hold(cmd: string): () => void;
  /** Delivers a key event of `accelerator` to its channel. */
  key(accelerator: string, state: "Pressed" | "Released"): void;
  /** Rejects calls of `cmd` with `message`. */
  failing: Map<string, string>;
  uninstall(): void;
}

export function installFakeShortcutShell(): FakeShortcutShell {
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;
  const holds = new Map<string, Promise<void>>();
  const shell: FakeShortcutShell = {
    calls: [],
    registered: new Map(),
    heldElsewhere: new Set(),
    failing: new Map(),
    hold(cmd) {
      let release!: () => void;
      holds.set(cmd, new Promise<void>((r) => (release = r)));
      return () => {
        holds.delete(cmd);
        release();
      };
    },
    key(accelerator, state) {
      const id = shell.registered.get(accelerator);
      if (id !== undefined) channels.get(id)?.({ shortcut: accelerator, state });
    },
    uninstall() {
      delete (window as { __ZORV__?: unknown }).__ZORV__;
    },
  };

  async function invoke(cmd: string, rawArgs: Record<string, unknown> = {}): Promise<unknown> {
    // Arguments travel as JSON, as through the real bridge (a channel becomes "__CHANNEL__:<id>").
    const args = JSON.parse(JSON.stringify(rawArgs)) as Record<string, unknown>;
    shell.calls.push({ cmd, args });
    await holds.get(cmd);
    const failure = shell.failing.get(cmd);
    if (failure) throw failure;
    const [accelerator] = (args.shortcuts as string[] | undefined) ?? [args.shortcut as string];
    switch (cmd) {
      case "plugin:global-shortcut|is_registered":
        return shell.registered.has(accelerator);
      case "plugin:global-shortcut|register": {
        if (shell.registered.has(accelerator)) throw `Hotkey "${accelerator}" is already registered`;
        if (shell.heldElsewhere.has(accelerator)) throw `Failed to register hotkey "${accelerator}": another program holds this hotkey`;
        shell.registered.set(accelerator, Number(String(args.handler).replace("__CHANNEL__:", "")));
        return null;
      }
      case "plugin:global-shortcut|unregister":
        shell.registered.delete(accelerator);
        return null;
      default:
        return null;
    }
  }

  window.__ZORV__ = {
    invoke,
    listen: async () => () => {},
    registerChannel(callback) {
      const id = nextChannel++;
      channels.set(id, callback);
      return id;
    },
    unregisterChannel(id) {
      channels.delete(id);
    },
    settings: {},
  };
  return shell;
}
