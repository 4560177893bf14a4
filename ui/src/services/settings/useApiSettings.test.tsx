import { act } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./fakeShell.testutil";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let shell: FakeShell;
beforeEach(() => {
  localStorage.clear();
  shell = installFakeShell({ backendUrl: "http://127.0.0.1:9" }); // a closed port: no real peer
});
afterEach(() => shell.uninstall());

it("reports defaults until loaded, then the stored settings and whether setup is needed", async () => {
  shell.files.set(
    "settings.json",
    new Map<string, unknown>([
      ["migratedFromV0", true],
      ["settings", { provider: "groq", mode: "meeting" }],
    ]),
  );
  vi.resetModules();
  const { useApiSettings } = await import("./index");
  const seen: ReturnType<typeof useApiSettings>[] = [];
  function Probe() {
    seen.push(useApiSettings());
    return null;
  }
  const root = createRoot(document.createElement("div"));
  await act(async () => root.render(<Probe />));
  expect(seen[0]).toMatchObject({ provider: "zorv", isInitialized: false, needsSetup: false });
  await vi.waitFor(() => expect(seen.at(-1)?.isInitialized).toBe(true));
  expect(seen.at(-1)).toMatchObject({ provider: "groq", model: "qwen/qwen3.8-27b", currentMode: "meeting", needsSetup: true });

  await act(async () => seen.at(-1)!.saveSecrets({ groq: " gsk_groq_key_1234567 " }));
  expect(seen.at(-1)).toMatchObject({ needsSetup: false });
  expect(seen.at(-1)!.configuredSecrets.groq).toBe(true);

  await act(async () => seen.at(-1)!.setRecordSelf(true));
  const consentAt = seen.at(-1)!.recordSelfConsentAt;
  expect([seen.at(-1)!.recordSelf, typeof consentAt]).toEqual([true, "number"]);
  await act(async () => seen.at(-1)!.setRecordSelf(false));
  expect([seen.at(-1)!.recordSelf, seen.at(-1)!.recordSelfConsentAt]).toEqual([false, consentAt]);
  act(() => root.unmount());
});
