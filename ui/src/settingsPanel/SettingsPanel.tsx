import { ChevronRight, CircleUser, FileUser, Info, KeyRound, SlidersHorizontal, Smartphone, type LucideIcon } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { bilingual_text, countLabel, useDiscreet, useUiLanguage } from "../i18n";
import { useKnowledge } from "../knowledge";
import { ToggleSwitch } from "../listeningControls";
import { scenarioLabels } from "../prompts";
import { useCaptureProtected, useWindowProtection } from "../protection";
import {
  ChatProviderRegistry,
  KeyProviderTable,
  QualityPresets,
  SttProviderTable,
  chatProvider,
  qualityOf,
  type ChatProviderId,
  type KeyProviderId,
  type SttProviderId,
} from "../providers";
import { PROFILE_LIMITS, profileDisplayName, type Profile } from "../settings";
import { windowToggleShortcutInfo } from "../shortcuts";
import { defaultPanelDeps, defaultPanelViews } from "./deps";
import { importResumeFile } from "./importResume";
import { KeyRow } from "./KeyRow";
import { effectiveStt, hasKey, keyRows, keysInUse, secretChanges, shortLabel, type KeyState } from "./keys";
import {
  activeOf,
  addProfile,
  canAddProfile,
  canDeleteProfile,
  deleteActiveProfile,
  toggleLibrary,
  updateActive,
  type ProfileList,
} from "./profiles";
import type { SectionId, SettingsPanelProps, TestResult } from "./types";

// Fields shrink before their row's label does; a long option is cut rather than pushing the label away.
const FIELD = "min-w-0 max-w-[60%] rounded-md border border-fg/15 bg-fg/5 px-2 py-1 text-sm";

type Status = { state: "loading" } | { state: "ok" | "error"; message: string } | undefined;
const bt = (pair: { zh: string; en: string }) => bilingual_text(pair.zh, pair.en);

function Group({ title, footer, children }: { title?: ReactNode; footer?: ReactNode; children: ReactNode }) {
  return (
    <section className="mb-4">
      {title && <div className="mb-1 flex items-center gap-2 text-xs font-medium text-neutral-400">{title}</div>}
      <div className="rounded-lg border border-fg/10 px-3">{children}</div>
      {footer && <div className="mt-1 text-xs text-neutral-400">{footer}</div>}
    </section>
  );
}

function Row({ label, detail, children }: { label: string; detail?: ReactNode; children?: ReactNode }) {
  return (
    // The control moves under its label when both do not fit side by side.
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 py-2 text-sm">
      <div className="min-w-20 flex-1">
        <div>{label}</div>
        {detail && <div className="text-xs text-neutral-400">{detail}</div>}
      </div>
      {children}
    </div>
  );
}

/** A row that opens something else: another section or a dialog. */
function LinkRow({ label, value, onClick }: { label: string; value?: string; onClick: () => void }) {
  return (
    <button type="button" className="flex w-full items-center gap-2 py-2 text-left text-sm" onClick={onClick}>
      <span className="min-w-0 flex-1">{label}</span>
      {value && <span className="text-neutral-400">{value}</span>}
      <ChevronRight size={14} aria-hidden className="shrink-0 text-neutral-500" />
    </button>
  );
}

// Small text actions in a group's title line.
const TITLE_ACTION = "text-accent-soft hover:text-accent-softer disabled:text-neutral-500 disabled:opacity-60";

function Choice<T extends string>({ value, options, onChange, name }: {
  value: T | undefined;
  options: { id: T; label: string }[];
  onChange: (id: T) => void;
  name: string;
}) {
  return (
    <div role="radiogroup" aria-label={name} className="flex gap-1">
      {options.map((o) => (
        <button key={o.id} type="button" role="radio" aria-checked={value === o.id} data-choice={o.id}
          className={`rounded px-2 py-1 text-xs ${value === o.id ? "bg-main text-main-fg" : "border border-fg/15"}`}
          onClick={() => onChange(o.id)}>
          {o.label}
        </button>
      ))}
    </div>
  );
}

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
  const libraries =
    props.libraries ?? knowledge.libraries.map((l) => ({ id: l.id, name: l.name, entries: l.entries.length }));

  const [provider, setProvider] = useState<ChatProviderId>(props.provider);
  const [model, setModel] = useState(props.model);
  const [stt, setStt] = useState<SttProviderId>(props.whisperProvider);
  const [list, setList] = useState<ProfileList>({ profiles: props.profiles, activeProfileId: props.activeProfileId });
  const [typed, setTyped] = useState<Partial<Record<KeyProviderId, string>>>({});
  const [deleted, setDeleted] = useState<Set<KeyProviderId>>(new Set());
  const [results, setResults] = useState<Partial<Record<KeyProviderId, TestResult>>>({});
  const [deleteArmed, setDeleteArmed] = useState(false);
  const [importStatus, setImportStatus] = useState<Status>();
  const [othersOpen, setOthersOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState("");
  const [section, setSection] = useState<SectionId>("profile");
  const [version, setVersion] = useState("");
  const [child, setChild] = useState<"library" | "feedback" | "dashboard" | undefined>();
  const fileInput = useRef<HTMLInputElement>(null);

  // Reset only on opening, so a refresh of the inputs while open keeps typed keys and edits.
  useEffect(() => {
    if (!props.show) return;
    setProvider(props.provider);
    setModel(props.model);
    setStt(props.whisperProvider);
    setList({ profiles: props.profiles, activeProfileId: props.activeProfileId });
    setTyped({});
    setDeleted(new Set());
    setResults({});
    setDeleteArmed(false);
    setImportStatus(undefined);
    setOthersOpen(false);
    setSaveError("");
    setSaving(false);
    setChild(undefined);
    setSection(props.needsSetup ? "ai" : "profile");
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [props.show]);

  useEffect(() => {
    deps.appVersion().then(setVersion, () => setVersion(""));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const keys: KeyState = { configured: props.configuredSecrets, typed, deleted };
  const effective = effectiveStt(stt, keys);
  const cloudMode = provider === "zorv";
  const inUse = keysInUse(provider, stt);
  const others = keyRows().filter((r) => !inUse.includes(r.id));
  const answerSecret = chatProvider(provider)?.secret ?? provider;
  const aiBadge = !hasKey(answerSecret, keys) || !hasKey(stt, keys);
  const savedCount = keyRows().filter((r) => hasKey(r.id, keys)).length;
  const labels = scenarioLabels(props.scenario);
  const active = activeOf(list);

  const close = props.onClose;
  useEffect(() => {
    if (!props.show) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented || child) return;
      close();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [props.show, child, close]);

  if (!props.show) return null;

  const switchToCloud = () => {
    props.onSwitchToCloud?.();
    setProvider("zorv");
    setModel("zorv-answer");
    setStt("zorv");
  };

  const setMode = (mode: "cloud" | "own") => {
    if (mode === "cloud") {
      setProvider("zorv");
      setModel(chatProvider("zorv")!.defaultModel);
      setStt("zorv");
      return;
    }
    if (!cloudMode) return;
    const withKey = ChatProviderRegistry.find((p) => p.id !== "zorv" && hasKey(p.secret, keys));
    const next = withKey ?? chatProvider("deepseek")!;
    setProvider(next.id);
    setModel(next.defaultModel);
    if (stt === "zorv") setStt(SttProviderTable.find((s) => s.id !== "zorv" && hasKey(s.secret, keys))?.id ?? "groq");
  };

  const chooseProvider = (id: ChatProviderId) => {
    setProvider(id);
    setModel(chatProvider(id)!.defaultModel);
  };

  const typeKey = (id: KeyProviderId, value: string) => {
    setTyped((t) => ({ ...t, [id]: value }));
    setDeleted((d) => {
      if (!d.has(id) || value.trim() === "") return d;
      const next = new Set(d);
      next.delete(id);
      return next;
    });
    setResults((r) => (r[id]?.state === "testing" ? r : { ...r, [id]: undefined }));
  };

  const deleteKey = (id: KeyProviderId) => {
    setTyped((t) => ({ ...t, [id]: "" }));
    setDeleted((d) => new Set(d).add(id));
    setResults((r) => ({ ...r, [id]: undefined }));
  };

  const testKey = async (id: KeyProviderId) => {
    const typedKey = (typed[id] ?? "").trim();
    const key = typedKey || (deleted.has(id) ? "" : deps.readSecret(id));
    if (!key) {
      setResults((r) => ({ ...r, [id]: { state: "error", message: bilingual_text("请先填写 Key", "Enter a key first") } }));
      return;
    }
    setResults((r) => ({ ...r, [id]: { state: "testing" } }));
    try {
      await deps.testKey(id, key);
      const message = typedKey
        ? bilingual_text("连接成功，点「保存」后生效", "Connected. Click Save to start using it")
        : bilingual_text("连接成功", "Connected");
      setResults((r) => ({ ...r, [id]: { state: "ok", message } }));
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      setResults((r) => ({ ...r, [id]: { state: "error", message } }));
    }
  };

  const save = async () => {
    const changes = secretChanges(keys);
    if ("error" in changes) {
      setSaveError(changes.error);
      return;
    }
    setSaving(true);
    setSaveError("");
    const whisperProvider = effective ?? stt;
    setStt(whisperProvider);
    try {
      await props.onSave({ provider, model, whisperProvider, ...list, secrets: changes.secrets });
    } catch (error) {
      setSaveError(bilingual_text("保存失败：", "Save failed: ") + (error instanceof Error ? error.message : String(error)));
    } finally {
      setSaving(false);
    }
  };

  const importFile = async (file: File) => {
    setImportStatus({ state: "loading" });
    const profileId = active.id;
    const result = await importResumeFile(file, deps);
    if (result.ok) {
      setList((l) => ({ ...l, profiles: l.profiles.map((p) => (p.id === profileId ? { ...p, resume: result.resume } : p)) }));
      setImportStatus({ state: "ok", message: result.message });
    } else setImportStatus({ state: "error", message: result.message });
  };

  const missingHint = (id: string): ReactNode => {
    if (hasKey(id, keys)) return null;
    if (id === "zorv") {
      return (
        <span className="text-amber-400">
          {bilingual_text("需要先登录 Zorv 云。", "Sign in to Zorv Cloud first. ")}
          <button type="button" className="underline" onClick={() => setSection("account")}>
            {bilingual_text("去登录", "Sign in")}
          </button>
        </span>
      );
    }
    const row = KeyProviderTable.find((r) => r.id === id);
    const short = row ? shortLabel(bt(row.label)) : id;
    return <span className="text-amber-400">{bilingual_text("还没填 " + short + " 的 Key（见下方）", "No " + short + " key yet (see below)")}</span>;
  };

  const keyRow = (id: KeyProviderId) => {
    const row = KeyProviderTable.find((r) => r.id === id)!;
    const uses: string[] = [];
    if (answerSecret === id) uses.push(bilingual_text("回答", "answers"));
    if (stt === id) uses.push(bilingual_text("语音转写", "transcription"));
    return (
      <KeyRow key={id} row={row} uses={uses} held={props.configuredSecrets[id] === true} typed={typed[id] ?? ""}
        deleted={deleted.has(id)} result={results[id]} onType={(v) => typeKey(id, v)} onTest={() => void testKey(id)}
        onDelete={() => deleteKey(id)} onOpenKeyPage={() => deps.openKeyPage(row.keyURL)} />
    );
  };

  const mark = (secret: string) => (hasKey(secret, keys) ? "  ✓" : "");
  const quality = qualityOf(provider, model);
  const providerInfo = chatProvider(provider)!;

  const aiSection = (
    <>
      <Group footer={cloudMode
        ? hasKey("zorv", keys)
          ? bilingual_text("已登录 Zorv 云，不用申请任何 Key，直接可以用。", "Signed in to Zorv Cloud — no keys needed.")
          : missingHint("zorv")
        : bilingual_text("向 AI 服务商申请 Key，费用直接付给他们，不限时长。在下面粘贴 Key → 自动测试 → 点「保存」。",
            "Get keys from the AI providers and pay them directly, no time limit. Paste a key below → it’s tested → click Save.")}>
        <Row label={bilingual_text("使用方式", "How to connect")}>
          <Choice name="mode" value={cloudMode ? "cloud" : "own"} onChange={setMode} options={[
            { id: "cloud", label: bilingual_text("Zorv 云", "Zorv Cloud") },
            { id: "own", label: bilingual_text("自己的 API Key", "My own API keys") },
          ]} />
        </Row>
      </Group>
      <Group title={bilingual_text("回答", "Answers")} footer={<>
        {!cloudMode && missingHint(answerSecret)}{" "}
        {quality === "accurate"
          ? bilingual_text("「准」回答更深入，首字慢 1～3 秒。", "“Accurate” gives deeper answers; first words 1–3 s later.")
          : quality === "fast"
            ? bilingual_text("「快」首字最快，面试中可以随时切换。", "“Fast” shows the first words soonest; switch anytime during the interview.")
            : bt(providerInfo.hint)}
      </>}>
        {!cloudMode && (
          <Row label={bilingual_text("服务", "Service")}>
            <select data-testid="answer-provider" aria-label={bilingual_text("回答服务", "Answer service")} className={FIELD} value={provider} onChange={(e) => chooseProvider(e.target.value as ChatProviderId)}>
              {ChatProviderRegistry.filter((p) => p.id !== "zorv").map((p) => (
                <option key={p.id} value={p.id}>{bt(p.label) + mark(p.secret)}</option>
              ))}
            </select>
          </Row>
        )}
        <Row label={bilingual_text("回答模式", "Answer mode")}>
          <Choice name="quality" value={quality} onChange={(q) => setModel(QualityPresets[provider][q])} options={[
            { id: "fast", label: bilingual_text("快", "Fast") },
            { id: "accurate", label: bilingual_text("准", "Accurate") },
          ]} />
        </Row>
        <Row label={bilingual_text("模型", "Model")}>
          <select aria-label={bilingual_text("模型", "Model")} className={FIELD} value={model} onChange={(e) => setModel(e.target.value)}>
            {providerInfo.models.map((m) => <option key={m.id} value={m.id}>{bt(m.label)}</option>)}
          </select>
        </Row>
      </Group>
      {!(cloudMode && stt === "zorv") && (
        <Group title={bilingual_text("语音转写", "Transcription")} footer={
          effective && effective !== stt ? (
            <span data-testid="stt-switch" className="text-amber-400">{bilingual_text(
              "这一项还没有 Key，保存时会自动改用「" + bt(SttProviderTable.find((s) => s.id === effective)!.label) + "」",
              "No key for this one; saving switches to “" + bt(SttProviderTable.find((s) => s.id === effective)!.label) + "”")}</span>
          ) : missingHint(stt)}>
          <Row label={bilingual_text("服务", "Service")}>
            <select data-testid="stt-provider" aria-label={bilingual_text("语音转写服务", "Transcription service")} className={FIELD} value={stt} onChange={(e) => setStt(e.target.value as SttProviderId)}>
              {SttProviderTable.map((s) => <option key={s.id} value={s.id}>{bt(s.label) + mark(s.secret)}</option>)}
            </select>
          </Row>
        </Group>
      )}
      {(!cloudMode || inUse.length > 0) && (
        <Group title="API Key" footer={bilingual_text("Key 保存在系统凭据管理器中，不写入文件。", "Keys are stored in the system credential manager, never in a file.")}>
          {inUse.map(keyRow)}
          {!cloudMode && (
            <>
              <button type="button" aria-expanded={othersOpen} className="py-2 text-sm text-accent-soft hover:text-accent-softer" onClick={() => setOthersOpen((o) => !o)}>
                {bilingual_text("其他服务的 Key（" + others.length + "）", "Keys for other services (" + others.length + ")")}
              </button>
              {othersOpen && others.map((r) => keyRow(r.id))}
            </>
          )}
        </Group>
      )}
    </>
  );

  const fields = (["resume", "jobDescription", "projectNotes"] as const).map((field) => (
    <Group key={field} title={<>
      <span>{bt(labels.fields[field].label)}</span>
      <span className="ml-auto">{active[field].length}/{PROFILE_LIMITS.text}</span>
      {field === "resume" && (
        <button type="button" data-testid="import" className={TITLE_ACTION} disabled={importStatus?.state === "loading"} onClick={() => fileInput.current?.click()}>
          {importStatus?.state === "loading" ? "…" : ""}{bilingual_text("导入文件", "Import file")}
        </button>
      )}
    </>} footer={field === "resume" && importStatus && importStatus.state !== "loading" && (
      <span data-testid="import-status" className={importStatus.state === "error" ? "text-red-400" : "text-emerald-400"}>{importStatus.message}</span>
    )}>
      <textarea data-testid={`field-${field}`} aria-label={bt(labels.fields[field].label)} rows={4} maxLength={PROFILE_LIMITS.text} className="w-full bg-transparent py-2 text-sm"
        placeholder={bt(labels.fields[field].placeholder)} value={active[field]}
        onChange={(e) => setList((l) => updateActive(l, { [field]: e.target.value } as Partial<Profile>))} />
    </Group>
  ));

  const profileSection = (
    <>
      <Group title={<>
        <span>{bilingual_text("当前档案", "Current profile")}</span>
        <button type="button" data-testid="profile-new" className={`ml-auto ${TITLE_ACTION}`} disabled={!canAddProfile(list)}
          title={bilingual_text("新建档案（沿用当前简历）", "New profile (keeps the current resume)")}
          onClick={() => { setList(addProfile); setDeleteArmed(false); }}>
          {bilingual_text("新建", "New")}
        </button>
        <button type="button" data-testid="profile-delete" disabled={!canDeleteProfile(list)} className={deleteArmed ? "text-red-400" : TITLE_ACTION}
          onClick={() => {
            if (!deleteArmed) return setDeleteArmed(true);
            setList(deleteActiveProfile);
            setDeleteArmed(false);
          }}>
          {deleteArmed ? bilingual_text("确认删除", "Confirm") : bilingual_text("删除", "Delete")}
        </button>
      </>} footer={bilingual_text("每家公司或每个岗位建一个档案，实时回答时参考里面的内容。只保存在本机。",
        "Keep one profile per company or role; live answers draw on it. Stored on this device only.")}>
        <Row label={bilingual_text("档案", "Profile")}>
          <select data-testid="profile-list" aria-label={bilingual_text("档案", "Profile")} className={FIELD} value={active.id} onChange={(e) => {
            setList((l) => ({ ...l, activeProfileId: e.target.value }));
            setDeleteArmed(false);
            setImportStatus(undefined);
          }}>
            {list.profiles.map((p) => <option key={p.id} value={p.id}>{profileDisplayName(p)}</option>)}
          </select>
        </Row>
        <Row label={bilingual_text("档案名称", "Profile name")}>
          <input data-testid="profile-name" aria-label={bilingual_text("档案名称", "Profile name")} className={FIELD} maxLength={PROFILE_LIMITS.name} value={active.name}
            placeholder={bilingual_text("如「Nokia 固件」", "e.g. “Nokia firmware”")}
            onChange={(e) => setList((l) => updateActive(l, { name: e.target.value }))} />
        </Row>
      </Group>
      <Group title={bilingual_text("问答库", "Answer libraries")} footer={bilingual_text(
        "打开的问答库会用来回答这个档案的问题；一个问答库可以给多个档案共用。",
        "Libraries switched on are used for this profile’s answers. One library can serve several profiles.")}>
        {libraries.map((lib) => {
          const name = lib.name.trim() || bilingual_text("未命名问答库", "Untitled library");
          const on = active.knowledgeBaseIds.includes(lib.id);
          return (
            <Row key={lib.id} label={name} detail={lib.entries + bilingual_text(" 条", " entries")}>
              <ToggleSwitch checked={on} label={name}
                onClick={() => setList((l) => updateActive(l, { knowledgeBaseIds: toggleLibrary(activeOf(l), lib.id, !on) }))} />
            </Row>
          );
        })}
        <LinkRow label={bilingual_text("管理问答库", "Manage libraries")} onClick={() => setChild("library")} />
      </Group>
      {fields}
      <input ref={fileInput} data-testid="import-file" type="file" hidden accept=".pdf,.docx,.txt,.md,.markdown"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          if (file) void importFile(file);
        }} />
    </>
  );

  const shortcut = windowToggleShortcutInfo();
  const protection = deps.captureProtection();
  const generalSection = (
    <Group>
      {props.onLanguageChange && (
        <Row label={bilingual_text("语言", "Language")}>
          <Choice name="language" value={props.language ?? "zh"} onChange={props.onLanguageChange}
            options={[{ id: "zh", label: "中文" }, { id: "en", label: "English" }]} />
        </Row>
      )}
      {props.onThemeChange && (
        <Row label={bilingual_text("外观", "Appearance")}>
          <Choice name="theme" value={props.theme ?? "system"} onChange={props.onThemeChange} options={[
            { id: "system", label: bilingual_text("跟随系统", "System") },
            { id: "dark", label: bilingual_text("深色", "Dark") },
            { id: "light", label: bilingual_text("浅色", "Light") },
          ]} />
        </Row>
      )}
      <Row label={bilingual_text("低调显示", "Discreet display")} detail={bilingual_text(
        "界面和手机副屏上的敏感字样换成中性说法，窗口标题只显示 Zorv",
        "Neutral wording on screen and on the phone; the window title shows just “Zorv”")}>
        <ToggleSwitch checked={deps.isDiscreet()} label={bilingual_text("低调显示", "Discreet display")}
          onClick={() => deps.setDiscreet(!deps.isDiscreet())} />
      </Row>
      <Row label={protection.label}
        detail={<span data-testid="protection-detail" className={protection.unavailable ? "text-amber-400" : ""}>{protection.detail}</span>}>
        <ToggleSwitch checked={protection.checked} disabled={protection.unavailable} label={protection.label}
          onClick={() => deps.setCaptureProtected(!protection.checked)} />
      </Row>
      <Row label={bilingual_text("快捷键", "Shortcut")} detail={shortcut.description}>
        <kbd className="rounded border border-fg/20 px-1.5 text-xs">{shortcut.formatted}</kbd>
      </Row>
    </Group>
  );

  const aboutSection = (
    <Group>
      <Row label={bilingual_text("版本", "Version")}><span data-testid="version">{version || "—"}</span></Row>
      <LinkRow label={bilingual_text("问题反馈", "Feedback")} onClick={() => setChild("feedback")} />
      {deps.isAdmin() && (
        <LinkRow label={bilingual_text("运营看板", "Admin dashboard")} onClick={() => setChild("dashboard")} />
      )}
    </Group>
  );

  const accountSection = (
    <>
      {views.account({ usingCloud: provider === "zorv" && stt === "zorv", onSwitchToCloud: switchToCloud })}
      <Group footer={bilingual_text("不想用 Zorv 云，也可以在「AI 与 API Key」里改用自己的 Key，不限时长。",
        "Prefer your own keys? Switch under AI & API keys — no time limit.")}>
        <LinkRow label={bilingual_text("AI 与 API Key", "AI & API keys")} onClick={() => setSection("ai")}
          value={bilingual_text("已保存 " + savedCount + " 个 Key", countLabel(savedCount, "key") + " saved")} />
      </Group>
    </>
  );

  // Tiles are a shade darker than the tints, so the white icons stand out in both themes.
  const sections: { id: SectionId; label: string; tile: string; icon: LucideIcon; badge?: boolean; body: ReactNode }[] = [
    { id: "account", label: bilingual_text("账号", "Account"), tile: "bg-sky-600", icon: CircleUser, body: accountSection },
    { id: "ai", label: bilingual_text("AI 与 API Key", "AI & API keys"), tile: "bg-violet-600", icon: KeyRound, badge: aiBadge, body: aiSection },
    { id: "profile", label: bt(labels.profile), tile: "bg-amber-600", icon: FileUser, body: profileSection },
    { id: "screen", label: bilingual_text("手机副屏", "Phone screen"), tile: "bg-emerald-600", icon: Smartphone, body: views.phoneScreen() },
    { id: "general", label: bilingual_text("通用", "General"), tile: "bg-gray-500", icon: SlidersHorizontal, body: generalSection },
    { id: "about", label: bilingual_text("关于", "About"), tile: "bg-gray-500", icon: Info, body: aboutSection },
  ];
  const current = sections.find((s) => s.id === section)!;

  return (
    <>
      <div data-testid="settings-backdrop" className="fixed inset-0 z-40 flex items-center justify-center bg-scrim/50"
        onClick={(e) => { if (e.target === e.currentTarget) close(); }}>
        <div role="dialog" aria-modal="true" aria-label={bilingual_text("设置", "Settings")}
          className="glass-panel flex w-[94vw] max-w-[50rem] overflow-hidden" style={{ height: "min(620px, 90vh)" }}>
          <nav className="flex w-14 shrink-0 flex-col gap-1 border-r border-fg/10 p-2 sm:w-48">
            <div className="mb-2 hidden text-sm font-semibold sm:block">{bilingual_text("设置", "Settings")}</div>
            {sections.map((s) => (
              <button key={s.id} type="button" data-section={s.id} aria-current={s.id === section}
                aria-label={s.label + (s.badge ? bilingual_text("（需要处理）", " (needs attention)") : "")}
                className={`flex items-center gap-2 rounded-md px-2 py-1.5 text-sm ${s.id === section ? "bg-fg/10 text-neutral-50" : "text-neutral-300 hover:bg-fg/5"}`}
                onClick={() => setSection(s.id)}>
                <span className={`flex size-6 shrink-0 items-center justify-center rounded-md text-white ${s.tile}`} aria-hidden>
                  <s.icon size={14} />
                </span>
                <span className="hidden sm:inline">{s.label}</span>
                {s.badge && <span data-testid="badge" className="ml-auto size-2 rounded-full bg-amber-400" aria-hidden />}
              </button>
            ))}
          </nav>
          <div className="flex min-w-0 flex-1 flex-col">
            <div className="flex items-center border-b border-fg/10 px-4 py-2">
              <h2 className="text-sm font-semibold">{current.label}</h2>
              <button type="button" className="ml-auto" aria-label={bilingual_text("关闭设置", "Close settings")} onClick={close}>×</button>
            </div>
            <div className="hud-scroll flex-1 overflow-y-auto px-4 py-3">{current.body}</div>
            <div className="flex items-center gap-2 border-t border-fg/10 px-4 py-2">
              <span data-testid="save-error" className="flex-1 text-xs text-red-400">{saveError}</span>
              <button type="button" data-testid="cancel" className="rounded-lg border border-fg/15 px-3 py-1 text-sm hover:bg-fg/5" onClick={close}>
                {bilingual_text("取消", "Cancel")}
              </button>
              <button type="button" data-testid="save" disabled={saving} onClick={() => void save()}
                className="bg-main rounded-lg px-3 py-1 text-sm font-medium text-main-fg hover:bg-main-hover disabled:opacity-50">
                {saving ? "…" : ""}{bilingual_text("保存", "Save")}
              </button>
            </div>
          </div>
        </div>
      </div>
      {views.libraryEditor({ show: child === "library", onClose: () => setChild(undefined) })}
      {views.feedback({ show: child === "feedback", onClose: () => setChild(undefined) })}
      {views.dashboard({ show: child === "dashboard", onClose: () => setChild(undefined) })}
    </>
  );
}
