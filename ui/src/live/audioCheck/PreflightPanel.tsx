// The "before you start" panel of the live workspace: audio test, profile, time, listening
// settings and the start button.
import { useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { ListeningSettingsPanel, type ListeningSettingsPanelProps } from "../listeningControls";
import { scenarioLabels, type LiveScenarioId } from "../../services/prompts";
import { profileDisplayName, type Profile } from "../../services/settings";
import { CheckRow, RowButton } from "./CheckRow";
import { LevelMeter } from "./LevelMeter";
import { canStart, deviceNameFor, meterPercent, profileCheck, SHORT_BALANCE_SECONDS, sourceRowStatus, timeStatus } from "./status";
import { browserToneOutput, playTestSound } from "./testTone";
import type { AccountStatus } from "./types";
import type { AudioCheckHandle } from "./useAudioCheck";

export interface PreflightPanelProps {
  audio: AudioCheckHandle;
  profile: Pick<Profile, "resume" | "jobDescription">;
  account: AccountStatus;
  profiles: ReadonlyArray<Pick<Profile, "id" | "name">>;
  activeProfileId: string;
  recordSelf?: boolean;
  scenario?: LiveScenarioId;
  onOpenSettings: () => void;
  onLogin: () => void;
  onStart: () => void;
  onMockInterview?: () => void;
  onSwitchProfile: (id: string) => void;
  /** Handed through to the listening settings below the rows. */
  listeningSettings: ListeningSettingsPanelProps;
  /** Plays the test tone; false when the page has no audio output. */
  playTone?: () => boolean;
}

const defaultPlayTone = () => playTestSound(browserToneOutput);

function withDevice(zh: string, en: string, device: string | null): string {
  return device ? bilingual_text(`${zh}（${device}）`, `${en} (${device})`) : bilingual_text(zh, en);
}

function remoteDetail(audio: AudioCheckHandle, device: string | null): string {
  switch (audio.remote) {
    case "passed":
      return withDevice("能听到电脑播放的声音", "Zorv can hear your computer’s audio", device);
    case "testing":
      return bilingual_text("播放测试音，或让会议里响一下", "Play the test sound or any meeting audio");
    case "failed":
      return audio.error
        ? bilingual_text("无法采集系统声音", "Couldn’t capture system audio")
        : bilingual_text("没有听到声音", "No sound detected");
    default:
      return bilingual_text("还没测试", "Not tested yet");
  }
}

function micDetail(audio: AudioCheckHandle, device: string | null): string {
  switch (audio.mic) {
    case "passed":
      return withDevice("能听到你的声音", "Zorv can hear you", device);
    case "testing":
      return bilingual_text("说句话试试", "Say something");
    case "failed":
      return bilingual_text(
        "没有听到声音：检查麦克风，以及系统声音设置里的默认输入设备",
        "No sound: check your mic and the default input device in the system sound settings",
      );
    default:
      return bilingual_text("和系统声音一起测试", "Tested together with system audio");
  }
}

function timeDetail(account: AccountStatus): string {
  switch (account.kind) {
    case "setup":
      return bilingual_text("未登录，也没有自带 Key", "Not signed in, no API key");
    case "byok":
      return bilingual_text("自带 Key，不限时长", "Own API key, no limit");
    case "restoring":
      return bilingual_text("正在恢复登录，请检查网络", "Restoring sign-in. Check your connection");
  }
  const balance = account.balanceSeconds;
  if (balance === undefined) return bilingual_text("正在获取剩余时长…", "Getting your balance…");
  if (balance <= 0) return bilingual_text("时长已用完", "No time left");
  const m = Math.floor(balance / 60);
  return balance < SHORT_BALANCE_SECONDS
    ? bilingual_text(`剩余 ${m} 分钟，不够一场面试`, `${m} min left — less than one interview`)
    : bilingual_text(`剩余 ${m} 分钟`, `${m} min left`);
}

export function PreflightPanel({
  audio,
  profile,
  account,
  profiles,
  activeProfileId,
  recordSelf = false,
  scenario = "interview",
  onOpenSettings,
  onLogin,
  onStart,
  onMockInterview,
  onSwitchProfile,
  listeningSettings,
  playTone = defaultPlayTone,
}: PreflightPanelProps) {
  useUiLanguage();
  const [toneUnavailable, setToneUnavailable] = useState(false);
  const labels = scenarioLabels(scenario);
  const pick = (b: { zh: string; en: string }) => bilingual_text(b.zh, b.en);
  const interview = scenario === "interview";

  const remoteDevice = deviceNameFor(audio.devices, "remote");
  const micDevice = deviceNameFor(audio.devices, "self");
  const remoteStatus = sourceRowStatus(audio.remote);
  const profileState = profileCheck(profile);
  const timeState = timeStatus(account);
  const ready = [remoteStatus, profileState.status, timeState].filter((s) => s === "ok").length;
  const startEnabled = canStart(account);

  const fieldLabels = { resume: pick(labels.fields.resume.label), jobDescription: pick(labels.fields.jobDescription.label) };
  const missing = profileState.missing.map((f) => fieldLabels[f]);
  const profileDetail =
    missing.length > 0
      ? bilingual_text(`还缺${missing.join("、")}`, `Missing: ${missing.join(", ")}`)
      : bilingual_text(
          `${fieldLabels.resume}和${fieldLabels.jobDescription}已填好`,
          `${fieldLabels.resume} and ${fieldLabels.jobDescription} added`,
        );

  const counterpart = labels.counterpart;
  const remoteAction = audio.testing ? (
    <RowButton testId="preflight-audio-stop" onClick={() => void audio.stop()}>
      {bilingual_text("停止", "Stop")}
    </RowButton>
  ) : (
    <RowButton
      testId="preflight-audio-test"
      onClick={() => {
        setToneUnavailable(false);
        void audio.start({ mic: recordSelf });
      }}
    >
      {audio.remote === "idle" ? bilingual_text("测试", "Test") : bilingual_text("重新测试", "Test again")}
    </RowButton>
  );

  return (
    <section className="glass-panel flex max-h-full flex-col rounded-xl" data-testid="preflight-panel">
      <header className="flex items-center justify-between px-4 pt-3 pb-2">
        <h2 className="text-sm font-semibold text-neutral-100">{bilingual_text("开始前检查", "Before you start")}</h2>
        <span data-testid="preflight-ready" className="text-xs text-neutral-400">
          {bilingual_text(`${ready}/3 就绪`, `${ready}/3 ready`)}
        </span>
      </header>

      <div className="hud-scroll min-h-0 flex-1 overflow-y-auto px-4">
        <CheckRow
          testId="preflight-audio"
          status={remoteStatus}
          title={bilingual_text("系统声音", "System audio")}
          tooltip={bilingual_text(
            `确认 Zorv 能听到${counterpart.zh}的声音；测试不转写、不计时长`,
            `Make sure Zorv can hear ${counterpart.en}. Testing isn’t transcribed or charged`,
          )}
          detail={remoteDetail(audio, remoteDevice)}
          action={remoteAction}
        >
          {audio.testing && (
            <>
              <div className="flex items-center gap-3">
                <RowButton testId="preflight-play-tone" onClick={() => setToneUnavailable(!playTone())}>
                  {bilingual_text("播放测试音", "Play test sound")}
                </RowButton>
                <LevelMeter percent={meterPercent(audio.remoteLevel)} label={bilingual_text("系统声音音量", "System audio level")} />
              </div>
              {toneUnavailable && (
                <p data-testid="preflight-tone-hint" className="text-xs text-amber-300">
                  {bilingual_text("无法播放测试音，请放一段视频或音乐。", "Can’t play a test sound here; play a video or music instead.")}
                </p>
              )}
            </>
          )}
          {!audio.testing && audio.remote === "failed" && (
            <ol data-testid="preflight-tips" className="list-decimal space-y-1 pl-4 text-xs text-neutral-300">
              <li>
                {bilingual_text("检查电脑没有静音，测试音能听见。", "Make sure your computer isn’t muted and you can hear the test sound.")}
              </li>
              <li>
                {remoteDevice
                  ? bilingual_text(
                      `会议软件的扬声器要和系统声音设置里的默认输出设备一致（当前：${remoteDevice}）。`,
                      `Your meeting app’s speaker must match the default output device in the system sound settings (now: ${remoteDevice}).`,
                    )
                  : bilingual_text(
                      "会议软件的扬声器要和系统声音设置里的默认输出设备一致。",
                      "Your meeting app’s speaker must match the default output device in the system sound settings.",
                    )}
              </li>
              <li>
                {bilingual_text(
                  '蓝牙耳机请选"耳机/立体声"，不要选"免提"。',
                  "For Bluetooth headsets, pick “Headphones/Stereo”, not “Hands-free”.",
                )}
              </li>
            </ol>
          )}
          {audio.error && (
            <p data-testid="preflight-audio-error" className="text-xs text-red-400">
              {audio.error}
            </p>
          )}
        </CheckRow>

        {recordSelf && (
          <CheckRow
            testId="preflight-mic"
            status={sourceRowStatus(audio.mic)}
            title={bilingual_text("我的麦克风", "My microphone")}
            detail={micDetail(audio, micDevice)}
          >
            {audio.testing && audio.mic !== "idle" && (
              <LevelMeter percent={meterPercent(audio.micLevel)} label={bilingual_text("麦克风音量", "Mic level")} />
            )}
          </CheckRow>
        )}

        <CheckRow
          testId="preflight-profile"
          status={profileState.status}
          title={pick(labels.profile)}
          tooltip={
            interview
              ? bilingual_text(
                  "填了简历和 JD，回答会引用你的真实经历，技术名词也识别得更准。",
                  "With your resume and JD, answers cite your real experience and terms are recognized better.",
                )
              : bilingual_text(
                  "填好档案，回应会用上准确的价格、政策和流程；档案里没有的不会乱编。",
                  "With this filled in, replies use your real prices, policies and processes, and won’t make things up.",
                )
          }
          detail={profileDetail}
          action={
            <RowButton testId="preflight-profile-edit" onClick={onOpenSettings}>
              {profileState.status === "ok" ? bilingual_text("修改", "Edit") : bilingual_text("去填写", "Add")}
            </RowButton>
          }
        >
          {profiles.length > 1 && (
            <label className="flex items-center gap-2 text-xs text-neutral-300">
              <span>{bilingual_text("这场面试用的档案", "Profile for this interview")}</span>
              <select
                data-testid="preflight-profile-select"
                value={activeProfileId}
                onChange={(e) => onSwitchProfile(e.target.value)}
                className="rounded-md border border-fg/10 bg-surface px-2 py-1 text-xs text-neutral-100"
              >
                {profiles.map((p) => (
                  <option key={p.id} value={p.id}>
                    {profileDisplayName(p)}
                  </option>
                ))}
              </select>
            </label>
          )}
        </CheckRow>

        <CheckRow
          testId="preflight-time"
          status={timeState}
          title={bilingual_text("时长", "Time")}
          detail={timeDetail(account)}
          action={
            account.kind === "setup" ? (
              <RowButton testId="preflight-login" onClick={onLogin}>
                {bilingual_text("登录", "Sign in")}
              </RowButton>
            ) : account.kind === "cloud" && account.balanceSeconds !== undefined && account.balanceSeconds <= 0 ? (
              <RowButton testId="preflight-time-settings" onClick={onOpenSettings}>
                {bilingual_text("设置", "Settings")}
              </RowButton>
            ) : undefined
          }
        />

        <div className="py-2">
          <ListeningSettingsPanel {...listeningSettings} />
        </div>
      </div>

      <footer className="glass-bar sticky bottom-0 flex flex-col items-center gap-2 rounded-b-xl px-4 py-3">
        <button
          type="button"
          data-testid="preflight-start"
          disabled={!startEnabled}
          onClick={onStart}
          className="w-full rounded-lg bg-emerald-700 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-600 disabled:cursor-not-allowed disabled:opacity-40"
        >
          {interview ? bilingual_text("开始面试", "Start interview") : bilingual_text("开始收听", "Start listening")}
        </button>
        {interview && onMockInterview && (
          <button
            type="button"
            data-testid="preflight-mock"
            disabled={!startEnabled}
            onClick={onMockInterview}
            className="text-xs text-sky-400 hover:underline disabled:cursor-not-allowed disabled:opacity-40"
          >
            {bilingual_text("先练一场模拟面试 ›", "Practice with a mock interview ›")}
          </button>
        )}
      </footer>
    </section>
  );
}
