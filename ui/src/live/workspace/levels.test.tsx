// A level event reaches the meters alone: the rest of the workspace is not drawn again for it,
// and a level that leaves a meter's width as it is draws nothing at all.
import { act, Profiler } from "react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { createSharedValue } from "../../base/lib";
import { workspaceInputs } from "./fixtures.testutil";
import { LiveWorkspace } from "./LiveWorkspace";

const renders = vi.hoisted(() => ({ mainArea: 0 }));
vi.mock("./MainArea", async (importOriginal) => {
  const real = await importOriginal<typeof import("./MainArea")>();
  return {
    MainArea: (props: Parameters<typeof real.MainArea>[0]) => {
      renders.mainArea += 1;
      return real.MainArea(props);
    },
  };
});

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

it("a level change redraws only the meter showing it, and only when its width changes", () => {
  const levels = createSharedValue({ level: 0, selfLevel: 0 });
  let commits = 0;
  view = mount(
    <Profiler id="workspace" onRender={() => (commits += 1)}>
      <LiveWorkspace {...workspaceInputs({ isListening: true, recordingSelf: true, levels })} />
    </Profiler>,
  );
  const remoteWidth = () => (view!.byTestId("remote-level")!.firstElementChild as HTMLElement).style.width;
  const micValue = () => view!.byTestId("mic-level")!.querySelector('[role="meter"]')!.getAttribute("aria-valuenow");
  const [mainBefore, commitsBefore] = [renders.mainArea, commits];

  act(() => levels.set({ level: 0.01, selfLevel: 0 }));
  expect([remoteWidth(), micValue()]).toEqual(["30%", "0"]);
  act(() => levels.set({ level: 0.01, selfLevel: 0.04 }));
  expect([remoteWidth(), micValue()]).toEqual(["30%", "60"]);
  expect(commits - commitsBefore).toBe(2);

  // 0.0101 and 0.0401 still draw 30 % and 60 %.
  act(() => levels.set({ level: 0.0101, selfLevel: 0.0401 }));
  expect(commits - commitsBefore).toBe(2);
  expect(renders.mainArea).toBe(mainBefore);
});
