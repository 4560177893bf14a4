import { useRef, type Dispatch } from "react";
import { bilingual_text } from "../base/i18n";
import { ToggleSwitch } from "../live/listeningControls";
import { scenarioLabels } from "../services/prompts";
import { PROFILE_LIMITS, profileDisplayName, type Profile } from "../services/settings";
import { importResumeFile } from "./importResume";
import { Group, FIELD, LinkRow, Row, TITLE_ACTION, bt } from "./parts";
import { activeOf, canAddProfile, canDeleteProfile, toggleLibrary, updateActive } from "./profiles";
import type { PanelAction, PanelState } from "./state";
import type { SettingsPanelDeps, SettingsPanelProps } from "./types";

interface ProfileSectionProps {
  state: PanelState;
  dispatch: Dispatch<PanelAction>;
  scenario: SettingsPanelProps["scenario"];
  libraries: { id: string; name: string; entries: number }[];
  deps: SettingsPanelDeps;
}

/** The profiles: which one is active, its name, its answer libraries and its texts. */
export function ProfileSection({ state, dispatch, scenario, libraries, deps }: ProfileSectionProps) {
  const fileInput = useRef<HTMLInputElement>(null);
  const { list, importStatus, deleteArmed } = state;
  const labels = scenarioLabels(scenario);
  const active = activeOf(list);
  const edit = (change: Partial<Profile>) => dispatch({ type: "profiles", change: (l) => updateActive(l, change) });

  const importFile = async (file: File) => {
    dispatch({ type: "import", status: { state: "loading" } });
    // The text goes to the profile the file was chosen for, even if another one is active by then.
    const profileId = active.id;
    const result = await importResumeFile(file, deps);
    if (result.ok) {
      dispatch({
        type: "profiles",
        change: (l) => ({ ...l, profiles: l.profiles.map((p) => (p.id === profileId ? { ...p, resume: result.resume } : p)) }),
      });
      dispatch({ type: "import", status: { state: "ok", message: result.message } });
    } else dispatch({ type: "import", status: { state: "error", message: result.message } });
  };

  const fields = (["resume", "jobDescription", "projectNotes"] as const).map((field) => (
    <Group
      key={field}
      title={
        <>
          <span>{bt(labels.fields[field].label)}</span>
          <span className="ml-auto">
            {active[field].length}/{PROFILE_LIMITS.text}
          </span>
          {field === "resume" && (
            <button
              type="button"
              data-testid="import"
              className={TITLE_ACTION}
              disabled={importStatus?.state === "loading"}
              onClick={() => fileInput.current?.click()}
            >
              {importStatus?.state === "loading" ? "…" : ""}
              {bilingual_text("导入文件", "Import file")}
            </button>
          )}
        </>
      }
      footer={
        field === "resume" &&
        importStatus &&
        importStatus.state !== "loading" && (
          <span data-testid="import-status" className={importStatus.state === "error" ? "text-red-400" : "text-emerald-400"}>
            {importStatus.message}
          </span>
        )
      }
    >
      <textarea
        data-testid={`field-${field}`}
        aria-label={bt(labels.fields[field].label)}
        rows={4}
        maxLength={PROFILE_LIMITS.text}
        className="w-full bg-transparent py-2 text-sm"
        placeholder={bt(labels.fields[field].placeholder)}
        value={active[field]}
        onChange={(e) => edit({ [field]: e.target.value })}
      />
    </Group>
  ));

  return (
    <>
      <Group
        title={
          <>
            <span>{bilingual_text("当前档案", "Current profile")}</span>
            <button
              type="button"
              data-testid="profile-new"
              className={`ml-auto ${TITLE_ACTION}`}
              disabled={!canAddProfile(list)}
              title={bilingual_text("新建档案（沿用当前简历）", "New profile (keeps the current resume)")}
              onClick={() => dispatch({ type: "addProfile" })}
            >
              {bilingual_text("新建", "New")}
            </button>
            <button
              type="button"
              data-testid="profile-delete"
              disabled={!canDeleteProfile(list)}
              className={deleteArmed ? "text-red-400" : TITLE_ACTION}
              onClick={() => dispatch({ type: deleteArmed ? "deleteProfile" : "armDelete" })}
            >
              {deleteArmed ? bilingual_text("确认删除", "Confirm") : bilingual_text("删除", "Delete")}
            </button>
          </>
        }
        footer={bilingual_text(
          "每家公司或每个岗位建一个档案，实时回答时参考里面的内容。只保存在本机。",
          "Keep one profile per company or role; live answers draw on it. Stored on this device only.",
        )}
      >
        <Row label={bilingual_text("档案", "Profile")}>
          <select
            data-testid="profile-list"
            aria-label={bilingual_text("档案", "Profile")}
            className={FIELD}
            value={active.id}
            onChange={(e) => dispatch({ type: "switchProfile", id: e.target.value })}
          >
            {list.profiles.map((p) => (
              <option key={p.id} value={p.id}>
                {profileDisplayName(p)}
              </option>
            ))}
          </select>
        </Row>
        <Row label={bilingual_text("档案名称", "Profile name")}>
          <input
            data-testid="profile-name"
            aria-label={bilingual_text("档案名称", "Profile name")}
            className={FIELD}
            maxLength={PROFILE_LIMITS.name}
            value={active.name}
            placeholder={bilingual_text("如「Nokia 固件」", "e.g. “Nokia firmware”")}
            onChange={(e) => edit({ name: e.target.value })}
          />
        </Row>
      </Group>
      <Group
        title={bilingual_text("问答库", "Answer libraries")}
        footer={bilingual_text(
          "打开的问答库会用来回答这个档案的问题；一个问答库可以给多个档案共用。",
          "Libraries switched on are used for this profile’s answers. One library can serve several profiles.",
        )}
      >
        {libraries.map((lib) => {
          const name = lib.name.trim() || bilingual_text("未命名问答库", "Untitled library");
          const on = active.knowledgeBaseIds.includes(lib.id);
          return (
            <Row key={lib.id} label={name} detail={lib.entries + bilingual_text(" 条", " entries")}>
              <ToggleSwitch
                checked={on}
                label={name}
                onClick={() =>
                  dispatch({
                    type: "profiles",
                    change: (l) => updateActive(l, { knowledgeBaseIds: toggleLibrary(activeOf(l), lib.id, !on) }),
                  })
                }
              />
            </Row>
          );
        })}
        <LinkRow label={bilingual_text("管理问答库", "Manage libraries")} onClick={() => dispatch({ type: "child", child: "library" })} />
      </Group>
      {fields}
      <input
        ref={fileInput}
        data-testid="import-file"
        type="file"
        hidden
        accept=".pdf,.docx,.txt,.md,.markdown"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          if (file) void importFile(file);
        }}
      />
    </>
  );
}
