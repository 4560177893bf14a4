import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { flush } from "../capture/fakeNative.testutil";
import { initialAudioCheckState } from "./controller";
import { makeCheckHarness } from "./fakeAudioCheck.testutil";
import { PreflightPanel, type PreflightPanelProps } from "./PreflightPanel";
import type { AccountStatus, AudioCheckState } from "./types";
import { useAudioCheck, type AudioCheckHandle } from "./useAudioCheck";

let view: Mounted | null = null;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = null;
  vi.useRealTimers();
});

function handle(state: Partial<AudioCheckState> = {}): AudioCheckHandle {
  return { ...initialAudioCheckState(), ...state, start: vi.fn(async () => undefined), stop: vi.fn(async () => undefined) };
}

function props(overrides: Partial<PreflightPanelProps> = {}): PreflightPanelProps {
  return {
    audio: handle(),
    profile: { resume: "cv", jobDescription: "jd" },
    account: { kind: "byok" },
    profiles: [{ id: "p1", name: "" }],
    activeProfileId: "p1",
    onOpenSettings: vi.fn(),
    onLogin: vi.fn(),
    onStart: vi.fn(),
    onSwitchProfile: vi.fn(),
    listeningSettings: { language: "en", onLanguageChange: vi.fn(), autoAsk: true, onAutoAskChange: vi.fn() },
    ...overrides,
  };
}

const render = (p: PreflightPanelProps) => (view = mount(<PreflightPanel {...p} />));
const text = (id: string) => view!.byTestId(id)?.textContent ?? null;
const statusOf = (row: string) => view!.byTestId(row)!.querySelector("[data-status]")!.getAttribute("data-status");
const startButton = () => view!.byTestId("preflight-start") as HTMLButtonElement;

describe("time row", () => {
  it.each<[AccountStatus, string, string, boolean]>([
    [{ kind: "cloud", balanceSeconds: 1799 }, "29 min left — less than one interview", "warn", true],
    [{ kind: "cloud", balanceSeconds: 1800 }, "30 min left", "ok", true],
    [{ kind: "cloud", balanceSeconds: 0 }, "No time left", "bad", false],
    [{ kind: "cloud" }, "Getting your balance…", "busy", true],
    [{ kind: "restoring" }, "Restoring sign-in. Check your connection", "busy", false],
    [{ kind: "setup" }, "Not signed in, no API key", "bad", false],
    [{ kind: "byok" }, "Own API key, no limit", "ok", true],
  ])("%o shows %s", (account, detail, status, enabled) => {
    render(props({ account, onMockInterview: vi.fn() }));
    expect(text("preflight-time-detail")).toBe(detail);
    expect(statusOf("preflight-time")).toBe(status);
    expect(startButton().disabled).toBe(!enabled);
    expect((view!.byTestId("preflight-mock") as HTMLButtonElement).disabled).toBe(!enabled);
  });

  it("offers sign-in for setup and settings for an empty balance", () => {
    const p = props({ account: { kind: "setup" } });
    render(p);
    expect(text("preflight-login")).toBe("Sign in");
    click(view!.byTestId("preflight-login"));
    expect(p.onLogin).toHaveBeenCalledOnce();
    view!.render(<PreflightPanel {...p} account={{ kind: "cloud", balanceSeconds: 0 }} />);
    expect(view!.byTestId("preflight-login")).toBeNull();
    click(view!.byTestId("preflight-time-settings"));
    expect(p.onOpenSettings).toHaveBeenCalledOnce();
  });

  it("shows the Chinese short-balance warning", () => {
    setUiLanguage("zh");
    render(props({ account: { kind: "cloud", balanceSeconds: 1799 } }));
    expect(text("preflight-time-detail")).toBe("剩余 29 分钟，不够一场面试");
  });
});

describe("system audio row", () => {
  it.each<[Partial<AudioCheckState>, string, string]>([
    [{}, "Not tested yet", "Test"],
    [{ remote: "testing", testing: true }, "Play the test sound or any meeting audio", "Stop"],
    [{ remote: "passed", devices: ["remote: Speakers (48000Hz, 2ch)"] }, "Zorv can hear your computer’s audio (Speakers)", "Test again"],
    [{ remote: "passed" }, "Zorv can hear your computer’s audio", "Test again"],
    [{ remote: "failed" }, "No sound detected", "Test again"],
    [{ remote: "failed", error: "Already capturing" }, "Couldn’t capture system audio", "Test again"],
  ])("%o shows %s", (state, detail, action) => {
    render(props({ audio: handle(state) }));
    expect(text("preflight-audio-detail")).toBe(detail);
    expect(view!.byTestId("preflight-audio")!.querySelector("button")!.textContent).toBe(action);
  });

  it("shows the Chinese device name in full-width parentheses", () => {
    setUiLanguage("zh");
    render(props({ audio: handle({ remote: "passed", devices: ["remote: 扬声器 (Realtek) (48000Hz, 2ch)"] }) }));
    expect(text("preflight-audio-detail")).toBe("能听到电脑播放的声音（扬声器 (Realtek)）");
  });

  it("shows the tips after a failed test, naming the device when known", () => {
    render(props({ audio: handle({ remote: "failed", devices: ["remote: Speakers (48000Hz, 2ch)"] }) }));
    const tips = view!.all("[data-testid=preflight-tips] li").map((li) => li.textContent);
    expect(tips).toEqual([
      "Make sure your computer isn’t muted and you can hear the test sound.",
      "Your meeting app’s speaker must match the default output device in the system sound settings (now: Speakers).",
      "For Bluetooth headsets, pick “Headphones/Stereo”, not “Hands-free”.",
    ]);
    act(() => setUiLanguage("zh"));
    view!.render(<PreflightPanel {...props({ audio: handle({ remote: "failed" }) })} />);
    expect(
      view!
        .all("[data-testid=preflight-tips] li")
        .map((li) => li.textContent)
        .slice(1),
    ).toEqual(["会议软件的扬声器要和系统声音设置里的默认输出设备一致。", '蓝牙耳机请选"耳机/立体声"，不要选"免提"。']);
  });

  it("meters the level while testing and hints when the tone cannot play", () => {
    const playTone = vi.fn(() => false);
    render(props({ playTone, audio: handle({ remote: "testing", testing: true, remoteLevel: 0.01 }) }));
    const meter = view!.container.querySelector('[role="meter"][aria-label="System audio level"]')!;
    expect(meter.getAttribute("aria-valuenow")).toBe("30");
    expect(view!.byTestId("preflight-tone-hint")).toBeNull();
    click(view!.byTestId("preflight-play-tone"));
    expect(playTone).toHaveBeenCalledOnce();
    expect(text("preflight-tone-hint")).toBe("Can’t play a test sound here; play a video or music instead.");
    view!.render(<PreflightPanel {...props({ playTone, audio: handle({ remote: "testing", testing: true, remoteLevel: 0.25 }) })} />);
    expect(view!.container.querySelector('[role="meter"]')!.getAttribute("aria-valuenow")).toBe("100");
  });

  it("tests the microphone too when recording own voice", () => {
    const audio = handle();
    render(props({ audio, recordSelf: true }));
    click(view!.byTestId("preflight-audio-test"));
    expect(audio.start).toHaveBeenCalledWith({ mic: true });
  });
});

describe("microphone row", () => {
  it("is hidden unless recording own voice", () => {
    render(props());
    expect(view!.byTestId("preflight-mic")).toBeNull();
  });

  it.each<[Partial<AudioCheckState>, string, boolean]>([
    [{}, "Tested together with system audio", false],
    [{ remote: "testing", mic: "testing", testing: true, micLevel: 0.04 }, "Say something", true],
    [{ remote: "testing", mic: "idle", testing: true }, "Tested together with system audio", false],
    [{ mic: "passed", devices: ["self: USB Mic (Front) (44100Hz, 1ch)"] }, "Zorv can hear you (USB Mic (Front))", false],
    [{ mic: "failed" }, "No sound: check your mic and the default input device in the system sound settings", false],
  ])("%o shows %s", (state, detail, meter) => {
    render(props({ recordSelf: true, audio: handle(state) }));
    expect(text("preflight-mic-detail")).toBe(detail);
    const micMeter = view!.container.querySelector('[role="meter"][aria-label="Mic level"]');
    expect(micMeter !== null).toBe(meter);
    if (meter) expect(micMeter!.getAttribute("aria-valuenow")).toBe("60");
  });
});

describe("profile row and header", () => {
  it.each([
    { resume: "cv", jd: "jd", detail: "Resume and Job description added", action: "Edit", status: "ok" },
    { resume: "", jd: "jd", detail: "Missing: Resume", action: "Add", status: "warn" },
    { resume: "", jd: " ", detail: "Missing: Resume, Job description", action: "Add", status: "todo" },
  ])("$detail", ({ resume, jd, detail, action, status }) => {
    render(props({ profile: { resume, jobDescription: jd } }));
    expect(text("preflight-profile-detail")).toBe(detail);
    expect(text("preflight-profile-edit")).toBe(action);
    expect(statusOf("preflight-profile")).toBe(status);
  });

  it("uses the scenario's labels and start text", () => {
    setUiLanguage("zh");
    render(props({ scenario: "customer-service", profile: { resume: "", jobDescription: "" }, onMockInterview: vi.fn() }));
    expect(text("preflight-profile-detail")).toBe("还缺产品知识、政策与流程");
    expect(text("preflight-start")).toBe("开始收听");
    expect(view!.byTestId("preflight-mock")).toBeNull();
  });

  it("switches between several profiles", () => {
    const p = props({
      profiles: [
        { id: "p1", name: "" },
        { id: "p2", name: "Backend" },
      ],
    });
    render(p);
    const select = view!.byTestId("preflight-profile-select") as HTMLSelectElement;
    expect(Array.from(select.options).map((o) => o.textContent)).toEqual(["Default profile", "Backend"]);
    act(() => {
      select.value = "p2";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });
    expect(p.onSwitchProfile).toHaveBeenCalledWith("p2");
  });

  it("counts system audio, profile and time but never the microphone", () => {
    render(props({ recordSelf: true, audio: handle({ remote: "passed", mic: "passed" }) }));
    expect(text("preflight-ready")).toBe("3/3 ready");
    view!.render(
      <PreflightPanel
        {...props({ recordSelf: true, account: { kind: "cloud", balanceSeconds: 100 }, audio: handle({ mic: "passed" }) })}
      />,
    );
    expect(text("preflight-ready")).toBe("1/3 ready");
  });

  it("starts listening and opens the mock interview", () => {
    const p = props({ onMockInterview: vi.fn() });
    render(p);
    expect(text("preflight-start")).toBe("Start interview");
    click(view!.byTestId("preflight-start"));
    click(view!.byTestId("preflight-mock"));
    expect(p.onStart).toHaveBeenCalledOnce();
    expect(p.onMockInterview).toHaveBeenCalledOnce();
  });
});

describe("with the real controller", () => {
  function Live({ deps, ...rest }: Omit<PreflightPanelProps, "audio"> & { deps: ReturnType<typeof makeCheckHarness>["deps"] }) {
    const audio = useAudioCheck(() => deps);
    return <PreflightPanel {...rest} audio={audio} />;
  }

  it("capture already running fails the row with the translated message and the tips", async () => {
    const h = makeCheckHarness();
    h.native.handle("start_capture", () => {
      throw "已经在采集中";
    });
    view = mount(<Live {...props()} deps={h.deps} />);
    await act(async () => click(view!.byTestId("preflight-audio-test")));
    await act(async () => undefined);
    expect(text("preflight-audio-detail")).toBe("Couldn’t capture system audio");
    expect(text("preflight-audio-error")).toBe("Already capturing");
    expect(view!.byTestId("preflight-tips")).not.toBeNull();
  });

  it("passes on sound, ends the test and stops capture on unmount of a running test", async () => {
    vi.useFakeTimers();
    const h = makeCheckHarness();
    view = mount(<Live {...props()} deps={h.deps} />);
    await act(async () => click(view!.byTestId("preflight-audio-test")));
    await act(flush);
    expect(text("preflight-audio-detail")).toBe("Play the test sound or any meeting audio");
    act(() => h.level("remote", 0.01));
    act(() => h.level("remote", 0.01));
    await act(flush);
    expect(text("preflight-audio-detail")).toBe("Zorv can hear your computer’s audio (Speakers)");
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);

    await act(async () => click(view!.byTestId("preflight-audio-test")));
    await act(flush);
    view!.unmount();
    view = null;
    expect(h.native.callsTo("stop_capture")).toHaveLength(2);
    expect(h.listening()).toBe(0);
  });
});
