import { expect, it, vi } from "vitest";
import { playTestSound } from "./testTone";
import type { ToneContext } from "./types";

function fakeContext(currentTime: number) {
  const events: string[] = [];
  const ctx: ToneContext = {
    currentTime,
    destination: "out",
    createOscillator: () => {
      const osc = {
        type: "",
        frequency: { value: 0 },
        connect: () => undefined,
        start: (t: number) => events.push(`start ${osc.frequency.value} ${t}`),
        stop: (t: number) => events.push(`stop ${osc.frequency.value} ${t}`),
      };
      return osc;
    },
    createGain: () => ({
      gain: {
        setValueAtTime: (v: number, t: number) => events.push(`set ${v} ${t}`),
        linearRampToValueAtTime: (v: number, t: number) => events.push(`ramp ${v} ${t}`),
      },
      connect: (node: unknown) => events.push(`connect ${String(node)}`),
    }),
    close: vi.fn(async () => undefined),
  };
  return { ctx, events };
}

it("returns false when the page has no audio output", () => {
  expect(playTestSound(() => null)).toBe(false);
  expect(
    playTestSound(() => {
      throw new Error("not allowed");
    }),
  ).toBe(false);
});

it("plays 660 Hz then 880 Hz with the gain envelope and closes after 1500 ms", () => {
  const { ctx, events } = fakeContext(10);
  const timers: Array<[() => void, number]> = [];
  expect(
    playTestSound(
      () => ctx,
      (fn, ms) => timers.push([fn, ms]),
    ),
  ).toBe(true);
  const round = (line: string) => line.replace(/\d+\.\d+/g, (n) => String(Math.round(Number(n) * 1000) / 1000));
  expect(events.map(round)).toEqual([
    "set 0 10",
    "ramp 0.2 10.03",
    "set 0.2 10.45",
    "ramp 0 10.5",
    "connect out",
    "start 660 10",
    "stop 660 10.55",
    "set 0 10.65",
    "ramp 0.2 10.68",
    "set 0.2 11.1",
    "ramp 0 11.15",
    "connect out",
    "start 880 10.65",
    "stop 880 11.2",
  ]);
  expect(timers.map(([, ms]) => ms)).toEqual([1500]);
  expect(ctx.close).not.toHaveBeenCalled();
  timers[0][0]();
  expect(ctx.close).toHaveBeenCalledOnce();
});
