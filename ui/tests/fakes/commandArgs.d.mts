export type ArgKind = "string" | "captureOptions";

export const OWN_COMMAND_ARGS: Record<string, Record<string, ArgKind>>;
export const WELL_FORMED_ARGS: Record<string, Record<string, unknown>>;

export function shellArgsError(cmd: string, args: Record<string, unknown> | undefined): string | undefined;
export function ignoredKeys(cmd: string, args: Record<string, unknown> | undefined): string[];
export function fakeArgsError(cmd: string, args: Record<string, unknown> | undefined): string | undefined;

export interface ArgumentCase {
  cmd: string;
  args: Record<string, unknown>;
  /** The shell's argument error, or undefined when it runs the command. */
  error: string | undefined;
  /** Keys the shell ignores and the fakes refuse. */
  ignored: string[];
}
export function argumentCases(): ArgumentCase[];
