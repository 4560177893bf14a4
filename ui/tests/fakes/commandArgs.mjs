// The arguments of the shell's fourteen own commands, as its dispatcher reads them: one table for
// the page's fake bridges (so a call the shell would refuse fails a page test) and for the
// full-stack test that sends every case below to the real program.
//
// The fakes are stricter than the shell in one way: a key the command never reads is refused. The
// shell ignores such a key, so sending one is always a page mistake that would otherwise pass
// unnoticed (a missing wrapper object, a misspelt key).

/** Key -> kind: "string" (required JSON string) or "captureOptions" (optional, see below). */
export const OWN_COMMAND_ARGS = {
  get_secret: { name: "string" },
  set_secret: { name: "string", value: "string" },
  session_list: {},
  session_save: { id: "string", json: "string" },
  session_delete: { id: "string" },
  stop_capture: {},
  start_capture: { options: "captureOptions" },
  append_metrics: { date: "string", line: "string" },
  capture_screen: {},
  set_tray_language: { lang: "string" },
  get_capture_status: {},
  extract_document_text: { name: "string", dataB64: "string" },
  capture_device_changed: {},
  toggle_window_visibility: {},
};

const CAPTURE_FLAGS = ["remote", "self"];

// The JSON reader's description of a value of the wrong type.
function mismatch(value, expected) {
  let found;
  if (value === null) found = "null";
  else if (typeof value === "boolean") found = `boolean \`${value}\``;
  else if (typeof value === "number") found = Number.isInteger(value) ? `integer \`${value}\`` : `floating point \`${value}\``;
  else if (typeof value === "string") found = "string " + JSON.stringify(value);
  else if (Array.isArray(value)) found = "sequence";
  else found = "map";
  return `invalid type: ${found}, expected ${expected}`;
}

const argumentError = (cmd, key, reason) => `invalid args \`${key}\` for command \`${cmd}\`: ${reason}`;

/** What the shell answers for `options`, or undefined when it starts with them. */
function captureOptionsError(cmd, options) {
  if (options === undefined || options === null) return undefined;
  const error = (reason) => argumentError(cmd, "options", reason);
  if (Array.isArray(options)) {
    for (const flag of options.slice(0, 2)) if (typeof flag !== "boolean") return error(mismatch(flag, "a boolean"));
    if (options.length > 2) return error(`invalid length ${options.length}, expected fewer elements in array`);
    return undefined;
  }
  if (typeof options !== "object") return error(mismatch(options, "struct CaptureOptions"));
  for (const key of CAPTURE_FLAGS) {
    if (key in options && typeof options[key] !== "boolean") return error(mismatch(options[key], "a boolean"));
  }
  return undefined;
}

/**
 * The argument error the shell answers for an own command (the first key that is missing or of the
 * wrong type, in the table's order), or undefined when it runs the command. Other commands:
 * undefined. `args` as the shell receives them, after the JSON round trip.
 */
export function shellArgsError(cmd, args) {
  const shape = OWN_COMMAND_ARGS[cmd];
  if (!shape) return undefined;
  for (const [key, kind] of Object.entries(shape)) {
    const value = args?.[key];
    if (kind === "captureOptions") {
      const error = captureOptionsError(cmd, value);
      if (error) return error;
    } else if (value === undefined) {
      return argumentError(cmd, key, `command ${cmd} missing required key ${key}`);
    } else if (typeof value !== "string") {
      return argumentError(cmd, key, mismatch(value, "a string"));
    }
  }
  return undefined;
}

/** Keys the command never reads (also inside `options`), which the shell would silently ignore. */
export function ignoredKeys(cmd, args) {
  const shape = OWN_COMMAND_ARGS[cmd];
  if (!shape || !args || typeof args !== "object") return [];
  const ignored = Object.keys(args).filter((key) => !(key in shape));
  const options = shape.options ? args.options : undefined;
  if (options && typeof options === "object" && !Array.isArray(options)) {
    ignored.push(
      ...Object.keys(options)
        .filter((key) => !CAPTURE_FLAGS.includes(key))
        .map((key) => `options.${key}`),
    );
  }
  return ignored;
}

/**
 * What a fake bridge rejects an own command with: the shell's argument error, or the keys the
 * shell would ignore. Undefined when the call is well formed.
 */
export function fakeArgsError(cmd, args) {
  if (!OWN_COMMAND_ARGS[cmd]) return undefined;
  const plain = args === undefined ? {} : JSON.parse(JSON.stringify(args));
  const error = shellArgsError(cmd, plain);
  if (error) return error;
  const ignored = ignoredKeys(cmd, plain);
  if (ignored.length === 0) return undefined;
  const read = Object.keys(OWN_COMMAND_ARGS[cmd]).map((key) => `\`${key}\``);
  return `command \`${cmd}\` does not read ${ignored.map((key) => `\`${key}\``).join(", ")} (it reads ${read.join(", ") || "no arguments"})`;
}

/** Arguments the shell accepts for each command, with values harmless to run in a test session. */
export const WELL_FORMED_ARGS = {
  get_secret: { name: "groq" },
  set_secret: { name: "groq", value: "" },
  session_list: {},
  session_save: { id: "args-check", json: "{}" },
  session_delete: { id: "args-check" },
  stop_capture: {},
  start_capture: { options: { remote: true, self: false } },
  append_metrics: { date: "2000-01-01", line: "{}" },
  capture_screen: {},
  set_tray_language: { lang: "en" },
  get_capture_status: {},
  extract_document_text: { name: "empty.pdf", dataB64: "" },
  capture_device_changed: {},
  toggle_window_visibility: {},
};

/**
 * Calls for the full-stack check, each with the shell's expected argument error (undefined: the
 * command runs, successfully or with its own message): every well-formed call, each key missing
 * or of the wrong type, the accepted and refused forms of the capture options, and keys the shell
 * ignores (which it runs, and the fakes refuse).
 */
export function argumentCases() {
  const cases = [];
  const add = (cmd, given) => {
    const args = JSON.parse(JSON.stringify(given)); // as the shell receives them
    cases.push({ cmd, args, error: shellArgsError(cmd, args), ignored: ignoredKeys(cmd, args) });
  };
  for (const [cmd, shape] of Object.entries(OWN_COMMAND_ARGS)) {
    const good = WELL_FORMED_ARGS[cmd];
    add(cmd, good);
    for (const [key, kind] of Object.entries(shape)) {
      if (kind !== "string") continue;
      const { [key]: _dropped, ...missing } = good;
      add(cmd, missing);
      add(cmd, { ...good, [key]: 5 });
      add(cmd, { ...good, [key.toUpperCase()]: good[key], [key]: undefined });
    }
  }
  for (const options of [
    undefined,
    null,
    {},
    { self: true },
    [true, false],
    { remote: "yes" },
    { self: null },
    5,
    "remote",
    [true, 1],
    [true, false, true],
  ]) {
    add("start_capture", options === undefined ? {} : { options });
  }
  add("start_capture", { remote: true, self: true });
  add("start_capture", { options: { remote: true, mic: true } });
  add("get_secret", { name: "groq", extra: 1 });
  return cases;
}
