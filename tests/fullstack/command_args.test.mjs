// The page's fake bridges refuse own-command arguments from one table (ui/tests/fakes/commandArgs.mjs):
// every case of that table goes to the real program here, so the table cannot drift from what the
// shell really refuses, nor the fakes' messages from the shell's.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { startApp } from "./harness.mjs";
import { argumentCases, fakeArgsError } from "../../ui/tests/fakes/commandArgs.mjs";

let app;
after(() => app?.close());

/** The argument error the program answers, or undefined when it ran the command (well or not). */
async function argumentErrorOf(cmd, args) {
  try {
    await app.invoke(cmd, args);
    return undefined;
  } catch (error) {
    return error.message.startsWith("invalid args ") ? error.message : undefined;
  }
}

test("the shell refuses exactly the argument shapes the fakes refuse, with the same messages", async () => {
  app = await startApp();
  const mismatches = [];
  for (const { cmd, args, error, ignored } of argumentCases()) {
    const answered = await argumentErrorOf(cmd, args);
    // Commands that change the session are undone, so the next case starts from the same state.
    if (cmd === "start_capture") await app.invoke("stop_capture");
    if (cmd === "toggle_window_visibility" && answered === undefined) await app.invoke(cmd);
    if (answered !== error) mismatches.push({ cmd, args, expected: error, answered });
    // The fakes refuse what the shell refuses with its very message, and refuse ignored keys too.
    assert.equal(fakeArgsError(cmd, args) === undefined, error === undefined && ignored.length === 0, `${cmd} ${JSON.stringify(args)}`);
    if (error) assert.equal(fakeArgsError(cmd, args), error);
  }
  assert.deepEqual(mismatches, []);
});
