import { CircleUser, FileUser, Info, KeyRound, SlidersHorizontal, Smartphone, type LucideIcon } from "lucide-react";
import { useEffect, useReducer, useState, type ReactNode } from "react";
import { bilingual_text, useDiscreet, useUiLanguage } from "../base/i18n";
import { useKnowledge } from "../knowledge";
import { DIM, Dialog, DialogHeader } from "../base/lib";
import { scenarioLabels } from "../services/prompts";
import { useCaptureProtected, useWindowProtection } from "./protection";
import { chatProvider } from "../services/providers";
import { AboutSection } from "./AboutSection";
import { AccountSection } from "./AccountSection";
import { AiSection } from "./AiSection";
import { defaultPanelDeps, defaultPanelViews } from "./deps";
import { GeneralSection } from "./GeneralSection";
import { effectiveStt, hasKey, keyRows, secretChanges, type KeyState } from "./keys";
import { bt } from "./parts";
import { ProfileSection } from "./ProfileSection";
import { openedState, panelReducer, type ChildDialog } from "./state";
import type { SectionId, SettingsPanelProps } from "./types";

/** The settings dialog: edits working copies of the saved settings and hands them back on Save. */
export function SettingsPanel(props: SettingsPanelProps) {
  useUiLanguage();
  // Subscriptions only: the switches below read through deps but must redraw when these change.
  useDiscreet();
  useCaptureProtected();
  useWindowProtection();
  const deps = { ...defaultPanelDeps, ...props.deps };
  const views = { ...defaultPanelViews, ...props.views };
  const knowledge = useKnowledge();
  const libraries = props.libraries ?? knowledge.libraries.map((l) => ({ id: l.id, name: l.name, entries: l.entries.length }));

  const [state, dispatch] = useReducer(panelReducer, props, openedState);
  const [version, setVersion] = useState("");

  // Reset only on opening, so a refresh of the inputs while open keeps typed keys and edits.
  useEffect(() => {
    if (props.show) dispatch({ type: "opened", props });
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the draft starts from the props when the panel opens only
  }, [props.show]);

  useEffect(() => {
    deps.appVersion().then(setVersion, () => setVersion(""));
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the version is read once per mount
  }, []);

  if (!props.show) return null;

  const { provider, model, stt, list, child } = state;
  const keys: KeyState = { configured: props.configuredSecrets, typed: state.typed, deleted: state.deleted };
  const answerSecret = chatProvider(provider)?.secret ?? provider;
  const close = props.onClose;
  const openSection = (section: SectionId) => dispatch({ type: "section", section });
  const openChild = (next: ChildDialog | undefined) => dispatch({ type: "child", child: next });

  const switchToCloud = () => {
    props.onSwitchToCloud?.();
    dispatch({ type: "cloud" });
  };

  const save = async () => {
    const changes = secretChanges(keys);
    if ("error" in changes) {
      dispatch({ type: "saved", error: changes.error });
      return;
    }
    const whisperProvider = effectiveStt(stt, keys) ?? stt;
    dispatch({ type: "saving", whisperProvider });
    let error = "";
    try {
      await props.onSave({ provider, model, whisperProvider, ...list, secrets: changes.secrets });
    } catch (failure) {
      error = bilingual_text("保存失败：", "Save failed: ") + (failure instanceof Error ? failure.message : String(failure));
    }
    dispatch({ type: "saved", error });
  };

  // Tiles are a shade darker than the tints, so the white icons stand out in both themes.
  const sections: { id: SectionId; label: string; tile: string; icon: LucideIcon; badge?: boolean; body: () => ReactNode }[] = [
    {
      id: "account",
      label: bilingual_text("账号", "Account"),
      tile: "bg-sky-600",
      icon: CircleUser,
      body: () => (
        <AccountSection
          account={views.account({ usingCloud: provider === "zorv" && stt === "zorv", onSwitchToCloud: switchToCloud })}
          savedKeys={keyRows().filter((r) => hasKey(r.id, keys)).length}
          onOpenKeys={() => openSection("ai")}
        />
      ),
    },
    {
      id: "ai",
      label: bilingual_text("AI 与 API Key", "AI & API keys"),
      tile: "bg-violet-600",
      icon: KeyRound,
      badge: !hasKey(answerSecret, keys) || !hasKey(stt, keys),
      body: () => <AiSection state={state} dispatch={dispatch} keys={keys} deps={deps} />,
    },
    {
      id: "profile",
      label: bt(scenarioLabels(props.scenario).profile),
      tile: "bg-amber-600",
      icon: FileUser,
      body: () => <ProfileSection state={state} dispatch={dispatch} scenario={props.scenario} libraries={libraries} deps={deps} />,
    },
    { id: "screen", label: bilingual_text("手机副屏", "Phone screen"), tile: "bg-emerald-600", icon: Smartphone, body: views.phoneScreen },
    {
      id: "general",
      label: bilingual_text("通用", "General"),
      tile: "bg-gray-500",
      icon: SlidersHorizontal,
      body: () => (
        <GeneralSection
          language={props.language}
          onLanguageChange={props.onLanguageChange}
          theme={props.theme}
          onThemeChange={props.onThemeChange}
          deps={deps}
        />
      ),
    },
    {
      id: "about",
      label: bilingual_text("关于", "About"),
      tile: "bg-gray-500",
      icon: Info,
      body: () => <AboutSection version={version} isAdmin={deps.isAdmin()} onOpen={openChild} />,
    },
  ];
  const current = sections.find((s) => s.id === state.section)!;

  return (
    <>
      <Dialog
        open
        onClose={close}
        // A dialog opened from the panel takes Escape; the panel stays.
        onEscape={child ? null : close}
        layer={40}
        backdrop={DIM}
        backdropTestId="settings-backdrop"
        label={bilingual_text("设置", "Settings")}
        className="flex w-[94vw] max-w-[50rem] overflow-hidden"
        style={{ height: "min(620px, 90vh)" }}
      >
        <nav className="flex w-14 shrink-0 flex-col gap-1 border-r border-fg/10 p-2 sm:w-48">
          <div className="mb-2 hidden text-sm font-semibold sm:block">{bilingual_text("设置", "Settings")}</div>
          {sections.map((s) => (
            <button
              key={s.id}
              type="button"
              data-section={s.id}
              aria-current={s.id === state.section}
              aria-label={s.label + (s.badge ? bilingual_text("（需要处理）", " (needs attention)") : "")}
              className={`flex items-center gap-2 rounded-md px-2 py-1.5 text-sm ${s.id === state.section ? "bg-fg/10 text-neutral-50" : "text-neutral-300 hover:bg-fg/5"}`}
              onClick={() => openSection(s.id)}
            >
              <span className={`flex size-6 shrink-0 items-center justify-center rounded-md text-white ${s.tile}`} aria-hidden>
                <s.icon size={14} />
              </span>
              <span className="hidden sm:inline">{s.label}</span>
              {s.badge && <span data-testid="badge" className="ml-auto size-2 rounded-full bg-amber-400" aria-hidden />}
            </button>
          ))}
        </nav>
        <div className="flex min-w-0 flex-1 flex-col">
          <DialogHeader
            title={current.label}
            className="flex items-center border-b border-fg/10 px-4 py-2"
            titleClassName="text-sm font-semibold"
            close={{ label: bilingual_text("关闭设置", "Close settings"), className: "ml-auto", children: "×" }}
          />
          <div className="hud-scroll flex-1 overflow-y-auto px-4 py-3">{current.body()}</div>
          <div className="flex items-center gap-2 border-t border-fg/10 px-4 py-2">
            <span data-testid="save-error" className="flex-1 text-xs text-red-400">
              {state.saveError}
            </span>
            <button
              type="button"
              data-testid="cancel"
              className="rounded-lg border border-fg/15 px-3 py-1 text-sm hover:bg-fg/5"
              onClick={close}
            >
              {bilingual_text("取消", "Cancel")}
            </button>
            <button
              type="button"
              data-testid="save"
              disabled={state.saving}
              onClick={() => void save()}
              className="bg-main rounded-lg px-3 py-1 text-sm font-medium text-main-fg hover:bg-main-hover disabled:opacity-50"
            >
              {state.saving ? "…" : ""}
              {bilingual_text("保存", "Save")}
            </button>
          </div>
        </div>
      </Dialog>
      {views.libraryEditor({ show: child === "library", onClose: () => openChild(undefined) })}
      {views.feedback({ show: child === "feedback", onClose: () => openChild(undefined) })}
      {views.dashboard({ show: child === "dashboard", onClose: () => openChild(undefined) })}
    </>
  );
}
