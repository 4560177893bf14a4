import type { Dispatch, ReactNode } from "react";
import { bilingual_text } from "../base/i18n";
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
} from "../services/providers";
import { KeyRow } from "./KeyRow";
import { effectiveStt, hasKey, keyRows, keysInUse, shortLabel, type KeyState } from "./keys";
import { Choice, FIELD, Group, Row, bt } from "./parts";
import type { PanelAction, PanelState } from "./state";
import type { SettingsPanelDeps } from "./types";

interface AiSectionProps {
  state: PanelState;
  dispatch: Dispatch<PanelAction>;
  keys: KeyState;
  deps: SettingsPanelDeps;
}

/** The answer service and model, the transcription service and the API keys. */
export function AiSection({ state, dispatch, keys, deps }: AiSectionProps) {
  const { provider, model, stt, typed, deleted, results } = state;
  const cloudMode = provider === "zorv";
  const effective = effectiveStt(stt, keys);
  const inUse = keysInUse(provider, stt);
  const others = keyRows().filter((r) => !inUse.includes(r.id));
  const answerSecret = chatProvider(provider)?.secret ?? provider;
  const quality = qualityOf(provider, model);
  const providerInfo = chatProvider(provider)!;
  const mark = (secret: string) => (hasKey(secret, keys) ? "  ✓" : "");

  const testKey = async (id: KeyProviderId) => {
    const typedKey = (typed[id] ?? "").trim();
    const key = typedKey || (deleted.has(id) ? "" : deps.readSecret(id));
    if (!key) {
      dispatch({ type: "testResult", id, result: { state: "error", message: bilingual_text("请先填写 Key", "Enter a key first") } });
      return;
    }
    dispatch({ type: "testResult", id, result: { state: "testing" } });
    try {
      await deps.testKey(id, key);
      const message = typedKey
        ? bilingual_text("连接成功，点「保存」后生效", "Connected. Click Save to start using it")
        : bilingual_text("连接成功", "Connected");
      dispatch({ type: "testResult", id, result: { state: "ok", message } });
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      dispatch({ type: "testResult", id, result: { state: "error", message } });
    }
  };

  const missingHint = (id: string): ReactNode => {
    if (hasKey(id, keys)) return null;
    if (id === "zorv") {
      return (
        <span className="text-amber-400">
          {bilingual_text("需要先登录 Zorv 云。", "Sign in to Zorv Cloud first. ")}
          <button type="button" className="underline" onClick={() => dispatch({ type: "section", section: "account" })}>
            {bilingual_text("去登录", "Sign in")}
          </button>
        </span>
      );
    }
    const row = KeyProviderTable.find((r) => r.id === id);
    const short = row ? shortLabel(bt(row.label)) : id;
    return (
      <span className="text-amber-400">
        {bilingual_text("还没填 " + short + " 的 Key（见下方）", "No " + short + " key yet (see below)")}
      </span>
    );
  };

  const keyRow = (id: KeyProviderId) => {
    const row = KeyProviderTable.find((r) => r.id === id)!;
    const uses: string[] = [];
    if (answerSecret === id) uses.push(bilingual_text("回答", "answers"));
    if (stt === id) uses.push(bilingual_text("语音转写", "transcription"));
    return (
      <KeyRow
        key={id}
        row={row}
        uses={uses}
        held={keys.configured[id] === true}
        typed={typed[id] ?? ""}
        deleted={deleted.has(id)}
        result={results[id]}
        onType={(value) => dispatch({ type: "typeKey", id, value })}
        onTest={() => void testKey(id)}
        onDelete={() => dispatch({ type: "deleteKey", id })}
        onOpenKeyPage={() => deps.openKeyPage(row.keyURL)}
      />
    );
  };

  const setMode = (mode: "cloud" | "own") =>
    dispatch(mode === "cloud" ? { type: "cloud" } : { type: "ownKeys", configured: keys.configured });

  return (
    <>
      <Group
        footer={
          cloudMode
            ? hasKey("zorv", keys)
              ? bilingual_text("已登录 Zorv 云，不用申请任何 Key，直接可以用。", "Signed in to Zorv Cloud — no keys needed.")
              : missingHint("zorv")
            : bilingual_text(
                "向 AI 服务商申请 Key，费用直接付给他们，不限时长。在下面粘贴 Key → 自动测试 → 点「保存」。",
                "Get keys from the AI providers and pay them directly, no time limit. Paste a key below → it’s tested → click Save.",
              )
        }
      >
        <Row label={bilingual_text("使用方式", "How to connect")}>
          <Choice
            name="mode"
            value={cloudMode ? "cloud" : "own"}
            onChange={setMode}
            options={[
              { id: "cloud", label: bilingual_text("Zorv 云", "Zorv Cloud") },
              { id: "own", label: bilingual_text("自己的 API Key", "My own API keys") },
            ]}
          />
        </Row>
      </Group>
      <Group
        title={bilingual_text("回答", "Answers")}
        footer={
          <>
            {!cloudMode && missingHint(answerSecret)}{" "}
            {quality === "accurate"
              ? bilingual_text("「准」回答更深入，首字慢 1～3 秒。", "“Accurate” gives deeper answers; first words 1–3 s later.")
              : quality === "fast"
                ? bilingual_text(
                    "「快」首字最快，面试中可以随时切换。",
                    "“Fast” shows the first words soonest; switch anytime during the interview.",
                  )
                : bt(providerInfo.hint)}
          </>
        }
      >
        {!cloudMode && (
          <Row label={bilingual_text("服务", "Service")}>
            <select
              data-testid="answer-provider"
              aria-label={bilingual_text("回答服务", "Answer service")}
              className={FIELD}
              value={provider}
              onChange={(e) => dispatch({ type: "provider", provider: e.target.value as ChatProviderId })}
            >
              {ChatProviderRegistry.filter((p) => p.id !== "zorv").map((p) => (
                <option key={p.id} value={p.id}>
                  {bt(p.label) + mark(p.secret)}
                </option>
              ))}
            </select>
          </Row>
        )}
        <Row label={bilingual_text("回答模式", "Answer mode")}>
          <Choice
            name="quality"
            value={quality}
            onChange={(q) => dispatch({ type: "model", model: QualityPresets[provider][q] })}
            options={[
              { id: "fast", label: bilingual_text("快", "Fast") },
              { id: "accurate", label: bilingual_text("准", "Accurate") },
            ]}
          />
        </Row>
        <Row label={bilingual_text("模型", "Model")}>
          <select
            aria-label={bilingual_text("模型", "Model")}
            className={FIELD}
            value={model}
            onChange={(e) => dispatch({ type: "model", model: e.target.value })}
          >
            {providerInfo.models.map((m) => (
              <option key={m.id} value={m.id}>
                {bt(m.label)}
              </option>
            ))}
          </select>
        </Row>
      </Group>
      {!(cloudMode && stt === "zorv") && (
        <Group
          title={bilingual_text("语音转写", "Transcription")}
          footer={
            effective && effective !== stt ? (
              <span data-testid="stt-switch" className="text-amber-400">
                {bilingual_text(
                  "这一项还没有 Key，保存时会自动改用「" + bt(SttProviderTable.find((s) => s.id === effective)!.label) + "」",
                  "No key for this one; saving switches to “" + bt(SttProviderTable.find((s) => s.id === effective)!.label) + "”",
                )}
              </span>
            ) : (
              missingHint(stt)
            )
          }
        >
          <Row label={bilingual_text("服务", "Service")}>
            <select
              data-testid="stt-provider"
              aria-label={bilingual_text("语音转写服务", "Transcription service")}
              className={FIELD}
              value={stt}
              onChange={(e) => dispatch({ type: "stt", stt: e.target.value as SttProviderId })}
            >
              {SttProviderTable.map((s) => (
                <option key={s.id} value={s.id}>
                  {bt(s.label) + mark(s.secret)}
                </option>
              ))}
            </select>
          </Row>
        </Group>
      )}
      {(!cloudMode || inUse.length > 0) && (
        <Group
          title="API Key"
          footer={bilingual_text(
            "Key 保存在系统凭据管理器中，不写入文件。",
            "Keys are stored in the system credential manager, never in a file.",
          )}
        >
          {inUse.map(keyRow)}
          {!cloudMode && (
            <>
              <button
                type="button"
                aria-expanded={state.othersOpen}
                className="py-2 text-sm text-accent-soft hover:text-accent-softer"
                onClick={() => dispatch({ type: "toggleOthers" })}
              >
                {bilingual_text("其他服务的 Key（" + others.length + "）", "Keys for other services (" + others.length + ")")}
              </button>
              {state.othersOpen && others.map((r) => keyRow(r.id))}
            </>
          )}
        </Group>
      )}
    </>
  );
}
