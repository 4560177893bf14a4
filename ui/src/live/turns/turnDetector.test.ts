import { describe, expect, it } from "vitest";
import { TurnDetector } from "./turnDetector";
import type { TimerApi, TurnCommit, TurnDetectorOptions } from "./types";

/** A hand-driven clock with one timer queue, so waits can be measured exactly. */
class ManualClock implements TimerApi {
  time = 0;
  private next = 1;
  private timers = new Map<number, { at: number; fn: () => void }>();
  now = () => this.time;
  setTimeout(fn: () => void, ms: number): unknown {
    const id = this.next++;
    this.timers.set(id, { at: this.time + ms, fn });
    return id;
  }
  clearTimeout(handle: unknown): void {
    this.timers.delete(handle as number);
  }
  advanceTo(t: number): void {
    for (;;) {
      let due: [number, { at: number; fn: () => void }] | undefined;
      for (const entry of this.timers) if (entry[1].at <= t && (!due || entry[1].at < due[1].at)) due = entry;
      if (!due) break;
      this.timers.delete(due[0]);
      this.time = due[1].at;
      due[1].fn();
    }
    this.time = t;
  }
  get pendingTimers(): number {
    return this.timers.size;
  }
}

function setup(extra: Partial<TurnDetectorOptions> = {}) {
  const clock = new ManualClock();
  const commits: TurnCommit[] = [];
  const events: string[] = [];
  const detector = new TurnDetector({
    now: clock.now,
    timers: clock,
    onCommit: (c) => commits.push(c),
    onPrepare: (id, text) => events.push(`prepare ${id} ${text}`),
    onSpeculate: (s) => events.push(`speculate ${s.turnId} ${s.attempt} ${s.text}`),
    onCancelSpeculation: (id) => events.push(`cancel ${id}`),
    onReopen: (a, b) => events.push(`reopen ${a}->${b}`),
    ...extra,
  });
  return { clock, commits, events, detector };
}

/** Speech from `start`, one segment, pause event at `pauseAt` (silence began 300 ms before). */
function say(t: ReturnType<typeof setup>, segId: number, text: string, start: number, pauseAt: number) {
  t.clock.advanceTo(start);
  t.detector.speechStart(start);
  t.detector.segmentStarted(segId);
  t.detector.transcript(segId, text);
  t.clock.advanceTo(pauseAt);
  t.detector.speechPause(pauseAt);
}

describe("TurnDetector commit waits", () => {
  it.each([
    ["为什么选 Redis？", 500],
    ["我们先说一下背景然后", 2000],
    ["how would you shard it", 800],
    ["we use a primary database", 1200],
    ["we store it in the", 2000],
    ["能说说这个吗。", 500],
  ])("%s commits %i ms after the silence began", (text, wait) => {
    const t = setup();
    say(t, 1, text, 1000, 3000); // silence began at 2700
    t.clock.advanceTo(2700 + wait - 1);
    expect(t.commits).toHaveLength(0);
    t.clock.advanceTo(2700 + wait);
    expect(t.commits).toHaveLength(1);
    expect(t.commits[0]).toMatchObject({ text, reason: "silence", speechEndedAt: 2700, committedAt: 2700 + wait, startedAt: 1000 });
  });
});

describe("TurnDetector pending segments", () => {
  it("waits for a pending transcript, then commits at once when the silence is long enough", () => {
    const t = setup();
    t.detector.speechStart(0);
    t.detector.segmentStarted(1);
    t.detector.segmentStarted(2);
    t.detector.transcript(1, "what is");
    t.clock.advanceTo(1000);
    t.detector.speechPause(1000); // silence since 700
    t.clock.advanceTo(5000);
    expect(t.commits).toHaveLength(0);
    expect(t.detector.snapshot()).toMatchObject({ state: "paused", pending: 1, text: "what is" });
    t.detector.transcript(2, "CAP theorem");
    expect(t.commits).toHaveLength(1);
    expect(t.commits[0]).toMatchObject({ text: "what is CAP theorem", segIds: [1, 2], committedAt: 5000 });
  });

  it("orders the text by segment id, joining Chinese without a space", () => {
    const t = setup();
    t.detector.speechStart(0);
    t.detector.segmentStarted(8);
    t.detector.segmentStarted(7);
    t.detector.transcript(8, "请问");
    t.detector.transcript(7, " 你好 ");
    expect(t.detector.snapshot().text).toBe("你好请问");
  });

  it("drops a turn whose transcripts all came back empty 2500 ms after the silence began", () => {
    const t = setup();
    say(t, 1, "", 0, 1300); // silence since 1000
    t.clock.advanceTo(3499);
    expect(t.detector.snapshot().state).toBe("paused");
    t.clock.advanceTo(3500);
    expect(t.detector.snapshot().state).toBe("idle");
    expect(t.commits).toHaveLength(0);
  });

  it("a segment without a speech start opens a paused turn with silence from its arrival", () => {
    const t = setup();
    t.clock.advanceTo(500);
    t.detector.segmentStarted(3);
    t.detector.transcript(3, "tell me about Kafka?");
    t.clock.advanceTo(1000);
    expect(t.commits[0]).toMatchObject({ startedAt: 500, speechEndedAt: 500, committedAt: 1000 });
  });

  it("a transcript while speaking is stored but not evaluated", () => {
    const t = setup();
    t.detector.speechStart(0);
    t.detector.segmentStarted(1);
    t.detector.transcript(1, "为什么？");
    t.clock.advanceTo(10_000);
    expect(t.commits).toHaveLength(0);
    expect(t.detector.snapshot().state).toBe("speaking");
  });

  it("ignores transcripts of segments outside the turn", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1000);
    t.clock.advanceTo(1200);
    expect(t.commits).toHaveLength(1);
    t.detector.transcript(1, "late");
    expect(t.detector.snapshot()).toMatchObject({ state: "idle", text: "" });
  });
});

describe("TurnDetector max length and manual commits", () => {
  it("commits with max-length at the first evaluation after 60 s, and never reopens it", () => {
    const t = setup();
    say(t, 1, "we have a long story", 0, 61_000);
    expect(t.commits[0]).toMatchObject({ reason: "max-length", committedAt: 61_000 });
    t.detector.speechStart(61_100);
    expect(t.events.some((e) => e.startsWith("reopen"))).toBe(false);
    expect(t.detector.snapshot().turnId).toBe(2);
  });

  it("commitNow returns false and changes nothing when idle or empty", () => {
    const t = setup();
    const changes: unknown[] = [];
    const d = new TurnDetector({ onCommit: () => t.commits.push({} as TurnCommit), onChange: (s) => changes.push(s) });
    expect(d.commitNow()).toBe(false);
    d.speechStart(0);
    changes.length = 0;
    expect(d.commitNow()).toBe(false);
    expect(changes).toHaveLength(0);
    expect(t.commits).toHaveLength(0);
  });

  it("a manual commit during speech ends the speech at the commit time and ignores pending segments", () => {
    const t = setup();
    t.detector.speechStart(0);
    t.detector.segmentStarted(1);
    t.detector.segmentStarted(2);
    t.detector.transcript(1, "hello there");
    t.clock.advanceTo(4000);
    expect(t.detector.commitNow()).toBe(true);
    expect(t.commits[0]).toMatchObject({ reason: "manual", text: "hello there", segIds: [1, 2], speechEndedAt: 4000 });
    t.detector.speechStart(4100);
    expect(t.events.some((e) => e.startsWith("reopen"))).toBe(false);
  });
});

describe("TurnDetector reopening", () => {
  it("reopens within 2000 ms of the committed speech end, keeping segments and start", () => {
    const t = setup();
    say(t, 1, "为什么选 Redis？", 0, 1300); // speech ended 1000, commit 1500
    t.clock.advanceTo(3000);
    t.detector.speechStart(3000); // exactly 2000 ms after the speech end
    expect(t.events).toContain("reopen 1->2");
    t.detector.segmentStarted(2);
    t.detector.transcript(2, "还有 Kafka 吗");
    t.clock.advanceTo(3400);
    t.detector.speechPause(3400);
    t.clock.advanceTo(3600);
    expect(t.commits[1]).toMatchObject({ turnId: 2, text: "为什么选 Redis？还有 Kafka 吗", startedAt: 0, segIds: [1, 2] });
  });

  it("starts a fresh turn after the reopen window", () => {
    const t = setup();
    say(t, 1, "为什么选 Redis？", 0, 1300);
    t.clock.advanceTo(3001);
    t.detector.speechStart(3001);
    expect(t.events.some((e) => e.startsWith("reopen"))).toBe(false);
    expect(t.detector.snapshot()).toMatchObject({ turnId: 2, text: "" });
  });

  it("reopens only once: the commit is forgotten when a new turn begins, and discard forgets it too", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1300);
    t.clock.advanceTo(1600);
    t.detector.discard();
    t.detector.speechStart(1700);
    expect(t.events.some((e) => e.startsWith("reopen"))).toBe(false);
  });

  it("a reopened turn keeps the first start for the 60 s limit", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1300);
    t.clock.advanceTo(2000);
    t.detector.speechStart(2000);
    t.clock.advanceTo(60_000);
    t.detector.speechPause(60_000);
    expect(t.commits[1]).toMatchObject({ reason: "max-length", startedAt: 0 });
  });
});

describe("TurnDetector speculation", () => {
  function speculations(t: ReturnType<typeof setup>) {
    return t.events.filter((e) => e.startsWith("speculate"));
  }

  it("speculates on a finished-sounding text, at most three times per turn, restarting the count on a new turn", () => {
    const t = setup();
    t.detector.speechStart(0);
    for (let i = 1; i <= 4; i++) {
      t.detector.segmentStarted(i);
      t.detector.transcript(i, `问题${i}是什么？`);
      t.detector.speechPause(100 * i);
      t.detector.speechStart(100 * i + 50);
    }
    expect(speculations(t)).toHaveLength(3);
    expect(speculations(t)[2]).toMatch(/^speculate 1 3 /);
    t.detector.discard();
    say(t, 9, "为什么？", 1000, 1100);
    expect(speculations(t)[3]).toBe("speculate 2 1 为什么？");
  });

  it("never speculates on low scores, refused texts, or the live text again", () => {
    const t = setup({ canSpeculate: (text) => !text.includes("refuse") });
    say(t, 1, "we use a primary", 0, 1000);
    t.detector.speechStart(1100);
    t.detector.segmentStarted(2);
    t.detector.transcript(2, "refuse why?");
    t.detector.speechPause(1200);
    expect(speculations(t)).toHaveLength(0);

    const u = setup();
    say(u, 1, "为什么？", 0, 1000);
    u.clock.advanceTo(1100); // re-evaluation by timer keeps the live speculation
    expect(speculations(u)).toHaveLength(1);
    expect(u.detector.snapshot().speculating).toBe(true);
  });

  it("speech that resumes cancels the speculation, so the same text may be speculated again", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1000);
    t.detector.speechStart(1050);
    t.detector.speechPause(1100);
    expect(speculations(t)).toEqual(["speculate 1 1 为什么？", "speculate 1 2 为什么？"]);
  });

  it("a changed text cancels the live speculation before starting the next", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1000);
    t.detector.segmentStarted(2);
    t.detector.transcript(2, "还有吗？");
    expect(t.events.slice(-2)).toEqual(["cancel 1", "speculate 1 2 为什么？还有吗？"]);
  });

  it("speech start cancels; commit hands over the live speculation without cancelling", () => {
    const t = setup();
    say(t, 1, "为什么？", 0, 1000);
    t.detector.speechStart(1050);
    expect(t.events.at(-1)).toBe("cancel 1");
    t.detector.speechPause(1060);
    t.clock.advanceTo(2000);
    expect(t.commits[0].speculatedText).toBe("为什么？");
    expect(t.events.filter((e) => e.startsWith("cancel"))).toHaveLength(1);
  });
});
