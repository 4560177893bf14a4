import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount } from "../base/lib/dom.testutil";
import { config, makeHarness, questionsReply } from "./fakeMock.testutil";
import type { MockInputs } from "./types";
import { useMockInterview, type MockInterview } from "./useMockInterview";

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-31T10:00:00Z") });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("useMockInterview", () => {
  it("follows the latest inputs and ends the run when unmounted", async () => {
    const h = makeHarness({ generation: [questionsReply(["First question here?", "Second question here?"])] });
    let mock!: MockInterview;
    function Probe(props: { inputs: MockInputs }) {
      mock = useMockInterview(props.inputs, () => h.deps);
      return null;
    }
    const view = mount(<Probe inputs={h.inputs} />);
    expect(mock).toMatchObject({ phase: "idle", active: false, reference: null, answerTurns: [] });

    view.render(<Probe inputs={{ ...h.inputs, provider: "gemini", model: "g-model" }} />);
    h.deps.readSecret = () => "key";
    await act(async () => {
      mock.start(config());
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(h.chat.requests[0]).toMatchObject({ provider: "gemini", model: "g-model" });
    expect(mock).toMatchObject({ phase: "speaking", active: true, questions: ["First question here?", "Second question here?"] });

    view.unmount();
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(h.native.listenerCount("audio:segment")).toBe(0);
  });
});
