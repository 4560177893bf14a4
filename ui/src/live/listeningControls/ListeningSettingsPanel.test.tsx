import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import type { WhisperLanguage } from "../../services/settings";
import { ListeningSettingsPanel, type ListeningSettingsPanelProps } from "./ListeningSettingsPanel";
import { ToggleSwitch } from "./ToggleSwitch";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = undefined;
});

const baseProps = (): ListeningSettingsPanelProps => ({
  language: "zh",
  onLanguageChange: vi.fn(),
  autoAsk: true,
  onAutoAskChange: vi.fn(),
  onRecordSelfChange: vi.fn(),
  onBilingualChange: vi.fn(),
});
const switchIn = (row: string) => view!.container.querySelector<HTMLButtonElement>(`[data-testid="${row}"] [role="switch"]`)!;

it("ToggleSwitch exposes its state and label, and a disabled switch does nothing", () => {
  const onClick = vi.fn();
  view = mount(<ToggleSwitch checked label="Answer automatically" onClick={onClick} />);
  const button = view.container.querySelector("button")!;
  expect([button.getAttribute("role"), button.getAttribute("aria-checked"), button.getAttribute("aria-label")]).toEqual([
    "switch",
    "true",
    "Answer automatically",
  ]);
  view.render(<ToggleSwitch checked={false} disabled label="x" onClick={onClick} />);
  expect(button.getAttribute("aria-checked")).toBe("false");
  click(button);
  expect(onClick).not.toHaveBeenCalled();
});

it("shows the speech languages with the current one pressed and reports a choice", () => {
  const props = baseProps();
  view = mount(<ListeningSettingsPanel {...props} language="en" />);
  const buttons = view.all('[data-testid="row-language"] button');
  expect(buttons.map((b) => [b.textContent, b.title, b.getAttribute("aria-pressed")])).toEqual([
    ["ZH", "Mostly Chinese, English terms allowed", "false"],
    ["EN", "English only", "true"],
    ["Auto", "No hint, detect automatically", "false"],
  ]);
  click(buttons[2]);
  expect(props.onLanguageChange).toHaveBeenCalledWith("auto" satisfies WhisperLanguage);
});

it("the switches report the inverse of their value", () => {
  const props = baseProps();
  view = mount(<ListeningSettingsPanel {...props} bilingual />);
  click(switchIn("row-auto-ask"));
  click(switchIn("row-bilingual"));
  expect(props.onAutoAskChange).toHaveBeenCalledWith(false);
  expect(props.onBilingualChange).toHaveBeenCalledWith(false);
  expect(view.byTestId("row-bilingual")!.title).toBe(
    "Shows a translation under each detected question: Chinese for English questions, English for Chinese ones. One short extra model request per question; answers are not slowed down.",
  );
});

it("hides the optional rows without their change actions", () => {
  view = mount(<ListeningSettingsPanel language="zh" onLanguageChange={() => {}} autoAsk={false} onAutoAskChange={() => {}} />);
  expect([view.byTestId("row-bilingual"), view.byTestId("row-record-self")]).toEqual([null, null]);
});

it("asks for consent the first time only before recording my answers", () => {
  const props = baseProps();
  const onRecordSelfChange = props.onRecordSelfChange as ReturnType<typeof vi.fn>;
  view = mount(<ListeningSettingsPanel {...props} />);

  click(switchIn("row-record-self"));
  expect(onRecordSelfChange).not.toHaveBeenCalled();
  const notice = view.byTestId("record-self-consent")!;
  expect(notice.querySelector("p")!.textContent).toBe("When on, Zorv also transcribes your microphone for the post-interview review:");
  click(view.byTestId("record-self-cancel"));
  expect(view.byTestId("record-self-consent")).toBeNull();
  expect(onRecordSelfChange).not.toHaveBeenCalled();

  click(switchIn("row-record-self"));
  click(view.byTestId("record-self-accept"));
  expect(onRecordSelfChange).toHaveBeenLastCalledWith(true);
  expect(view.byTestId("record-self-consent")).toBeNull();

  // The root now stores the consent; off and on again go straight through.
  view.render(<ListeningSettingsPanel {...props} recordSelf recordSelfConsented />);
  click(switchIn("row-record-self"));
  expect(onRecordSelfChange).toHaveBeenLastCalledWith(false);
  view.render(<ListeningSettingsPanel {...props} recordSelf={false} recordSelfConsented />);
  click(switchIn("row-record-self"));
  expect(onRecordSelfChange).toHaveBeenLastCalledWith(true);
  expect(view.byTestId("record-self-consent")).toBeNull();
  expect(onRecordSelfChange).toHaveBeenCalledTimes(3);
});

it("shows the Chinese texts in the Chinese UI", () => {
  setUiLanguage("zh");
  view = mount(<ListeningSettingsPanel {...baseProps()} />);
  click(switchIn("row-record-self"));
  expect(view.all("span.text-sm").map((s) => s.textContent)).toEqual([
    "识别语言",
    "听到问题后自动回答",
    "问题中英对照",
    "录入我的回答（用于复盘）",
  ]);
  expect(view.all('[data-testid="record-self-consent"] button').map((b) => b.textContent)).toEqual(["取消", "我已了解，开启"]);
  expect(view.all('[data-testid="row-language"] button').map((b) => b.textContent)).toEqual(["中", "英", "自"]);
});
