// The list of every hotkey the workspace shows, marking those another program holds.
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { HOTKEYS, WINDOW_TOGGLE_HOTKEY, displayAccelerator, type HotkeyName } from "./hotkeys";
import { useFailedShortcuts } from "./hooks";

interface HelpEntry {
  accelerator: string;
  description: () => string;
}

const hotkey = (name: HotkeyName, zh: string, en: string): HelpEntry => ({
  accelerator: HOTKEYS[name],
  description: () => bilingual_text(zh, en),
});

const GROUPS: { title: () => string; entries: HelpEntry[] }[] = [
  {
    title: () => bilingual_text("题目截图", "Problem screenshots"),
    entries: [
      hotkey("screenshot", "截图并解答（前面加过页就一起答）", "Capture and solve, with any added pages"),
      hotkey("addPage", "加一页，先不解答", "Add a page without solving"),
      hotkey("solvePages", "解答已加的几页", "Solve the added pages"),
      hotkey("extendLast", "给上一题补一页重答", "Add a page to the last problem and redo"),
    ],
  },
  {
    title: () => bilingual_text("收听", "Listening"),
    entries: [
      hotkey("commit", "马上回答听到的内容", "Answer what was heard now"),
      hotkey("discard", "丢弃听到的内容", "Discard what was heard"),
      hotkey("stop", "停止输出回答", "Stop the answer"),
    ],
  },
  {
    title: () => bilingual_text("查看", "View"),
    entries: [
      hotkey("prev", "上一条回答（悬浮层）", "Previous answer (overlay)"),
      hotkey("next", "下一条回答（悬浮层）", "Next answer (overlay)"),
      hotkey("scrollUp", "回答向上翻", "Scroll the answer up"),
      hotkey("scrollDown", "回答向下翻", "Scroll the answer down"),
      hotkey("clickThrough", "鼠标穿透开关（悬浮层）", "Toggle click-through (overlay)"),
      { accelerator: WINDOW_TOGGLE_HOTKEY, description: () => bilingual_text("显示 / 隐藏窗口", "Show or hide the window") },
    ],
  },
];

export function ShortcutHelp() {
  useUiLanguage();
  const failed = useFailedShortcuts();
  return (
    <section className="text-xs text-neutral-300">
      <h3 className="mb-1 font-medium text-neutral-100">{bilingual_text("快捷键", "Shortcuts")}</h3>
      {GROUPS.map((group) => (
        <div key={group.entries[0].accelerator} className="mb-2">
          <h4 className="mb-0.5 text-neutral-400">{group.title()}</h4>
          <ul>
            {group.entries.map((entry) => (
              <li key={entry.accelerator} className="flex justify-between gap-2">
                <span className="min-w-0">{entry.description()}</span>
                {/* The key never breaks; a warning goes under it, so the description keeps its room. */}
                <span className="shrink-0 text-right">
                  <kbd className="font-mono whitespace-nowrap">{displayAccelerator(entry.accelerator)}</kbd>
                  {failed.includes(entry.accelerator) && (
                    <span className="block text-amber-400">{bilingual_text("被其他程序占用", "used by another app")}</span>
                  )}
                </span>
              </li>
            ))}
          </ul>
        </div>
      ))}
    </section>
  );
}
