// A small stand-in for the desktop shell's bridge in unit tests: an in-memory credential store,
// the store plugin's files and the app version, with recorded calls and injectable failures.
import type { DeploymentSettings } from "../../base/native";
import { fakeArgsError } from "../../../tests/fakes/commandArgs.mjs";

export interface FakeShell {
  secrets: Map<string, string>;
  files: Map<string, Map<string, unknown>>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Makes matching calls reject with `message` until `times` calls have failed. */
  failWhen(match: (cmd: string, args: Record<string, unknown>) => boolean, message: string, times?: number): void;
  /** The file a store handle refers to. */
  pathOf(rid: unknown): string | undefined;
  /**
   * Makes a store file hold `text`, which is no JSON object: its next load is answered as the
   * shell does, moving the text to `keptAside` under a new name and failing once.
   */
  damage(path: string, text: string): void;
  /** Damaged files the fake moved out of the way: new name -> their text. */
  keptAside: Map<string, string>;
  uninstall(): void;
}

export function installFakeShell(settings: Partial<DeploymentSettings> = {}): FakeShell {
  const secrets = new Map<string, string>();
  const files = new Map<string, Map<string, unknown>>();
  const handles: string[] = [];
  const calls: FakeShell["calls"] = [];
  const failures: { match: (cmd: string, args: Record<string, unknown>) => boolean; message: string; left: number }[] = [];
  const damaged = new Map<string, string>();
  const keptAside = new Map<string, string>();

  const fileOf = (rid: unknown) => files.get(handles[rid as number])!;

  async function invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
    calls.push({ cmd, args });
    const failure = failures.find((f) => f.left > 0 && f.match(cmd, args));
    if (failure) {
      failure.left--;
      throw failure.message;
    }
    const argsError = fakeArgsError(cmd, args); // what the shell would refuse or ignore
    if (argsError) throw argsError;
    switch (cmd) {
      case "get_secret":
        return secrets.get(args.name as string) ?? null;
      case "set_secret": {
        const value = String(args.value).trim();
        if (value) secrets.set(args.name as string, value);
        else secrets.delete(args.name as string);
        return null;
      }
      case "plugin:store|load": {
        const path = args.path as string;
        const text = damaged.get(path);
        if (text !== undefined) {
          const name = `${path}.unreadable-20260102-030405`;
          keptAside.set(name, text);
          damaged.delete(path);
          throw `store ${path} could not be read (invalid JSON at byte 1); kept aside as ${name}`;
        }
        if (!files.has(path)) files.set(path, new Map());
        handles.push(path);
        return handles.length - 1;
      }
      case "plugin:store|get": {
        const file = fileOf(args.rid);
        return [file.get(args.key as string) ?? null, file.has(args.key as string)];
      }
      case "plugin:store|set":
        fileOf(args.rid).set(args.key as string, structuredClone(args.value));
        return null;
      case "plugin:store|has":
        return fileOf(args.rid).has(args.key as string);
      case "plugin:store|delete":
        return fileOf(args.rid).delete(args.key as string);
      case "plugin:store|clear":
        fileOf(args.rid).clear();
        return null;
      case "plugin:store|save":
        return null;
      case "plugin:app|version":
        return "1.2.3";
      default:
        throw `Unknown command: ${cmd}`;
    }
  }

  window.__ZORV__ = {
    invoke,
    listen: async () => () => {},
    registerChannel: () => 0,
    unregisterChannel: () => {},
    settings: settings as Record<string, unknown>,
  };
  return {
    secrets,
    files,
    calls,
    failWhen(match, message, times = Infinity) {
      failures.push({ match, message, left: times });
    },
    pathOf: (rid) => handles[rid as number],
    damage(path, text) {
      files.delete(path);
      damaged.set(path, text);
    },
    keptAside,
    uninstall() {
      delete window.__ZORV__;
    },
  };
}
