import { bilingual_text } from "../base/i18n";
import { ToggleSwitch } from "../live/listeningControls";
import { windowToggleShortcutInfo } from "../services/shortcuts";
import { Choice, Group, Row } from "./parts";
import type { SettingsPanelDeps, SettingsPanelProps } from "./types";

type GeneralSectionProps = Pick<SettingsPanelProps, "language" | "onLanguageChange" | "theme" | "onThemeChange"> & {
  deps: SettingsPanelDeps;
};

/** Language, appearance, discreet display, capture protection and the show/hide shortcut. */
export function GeneralSection({ language, onLanguageChange, theme, onThemeChange, deps }: GeneralSectionProps) {
  const shortcut = windowToggleShortcutInfo();
  const protection = deps.captureProtection();
  return (
    <Group>
      {onLanguageChange && (
        <Row label={bilingual_text("语言", "Language")}>
          <Choice
            name="language"
            value={language ?? "zh"}
            onChange={onLanguageChange}
            options={[
              { id: "zh", label: "中文" },
              { id: "en", label: "English" },
            ]}
          />
        </Row>
      )}
      {onThemeChange && (
        <Row label={bilingual_text("外观", "Appearance")}>
          <Choice
            name="theme"
            value={theme ?? "system"}
            onChange={onThemeChange}
            options={[
              { id: "system", label: bilingual_text("跟随系统", "System") },
              { id: "dark", label: bilingual_text("深色", "Dark") },
              { id: "light", label: bilingual_text("浅色", "Light") },
            ]}
          />
        </Row>
      )}
      <Row
        label={bilingual_text("低调显示", "Discreet display")}
        detail={bilingual_text(
          "界面和手机副屏上的敏感字样换成中性说法，窗口标题只显示 Zorv",
          "Neutral wording on screen and on the phone; the window title shows just “Zorv”",
        )}
      >
        <ToggleSwitch
          checked={deps.isDiscreet()}
          label={bilingual_text("低调显示", "Discreet display")}
          onClick={() => deps.setDiscreet(!deps.isDiscreet())}
        />
      </Row>
      <Row
        label={protection.label}
        detail={
          <span data-testid="protection-detail" className={protection.unavailable ? "text-amber-400" : ""}>
            {protection.detail}
          </span>
        }
      >
        <ToggleSwitch
          checked={protection.checked}
          disabled={protection.unavailable}
          label={protection.label}
          onClick={() => deps.setCaptureProtected(!protection.checked)}
        />
      </Row>
      <Row label={bilingual_text("快捷键", "Shortcut")} detail={shortcut.description}>
        <kbd className="rounded border border-fg/20 px-1.5 text-xs">{shortcut.formatted}</kbd>
      </Row>
    </Group>
  );
}
