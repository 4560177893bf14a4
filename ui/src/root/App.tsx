// The page's root: window chrome, banners, the live workspace or chat column, and the dialogs.
import { useEffect, useMemo, useRef, useState } from "react";
import { SignInDialog } from "../account";
import { MessageList, useTranslationConfig } from "../answerView";
import { useAudioCheck, type AccountStatus } from "../audioCheck";
import { useCloudAccount, retryRestoreNow, useRestoringSession } from "../cloud";
import { isWrittenQuestion } from "../chat";
import { useConversationHistory, type Conversation, type ConversationFilter } from "../history";
import { HistoryPanel } from "../historyPanel";
import { bilingual_text, setUiLanguage, useDiscreet, useUiLanguage } from "../i18n";
import { QuestionInput } from "../listeningControls";
import { getCurrentWindow, isInShell } from "../native";
import { isLiveScenario, type LiveScenarioId } from "../prompts";
import { useCaptureProtection } from "../protection";
import { ReviewDialog } from "../reviewView";
import { PagesBar, pagesBarLastCount, useScreenshotSolving } from "../screenshotPages";
import { answerSource } from "../knowledge";
import { buildPhoneAnswers, PhoneScreenSection, screenProfileName, useScreenLink } from "../phone";
import { cloudClient } from "../cloud";
import { QualityPresets, qualityOf } from "../providers";
import { hasSecret, saveSecrets, setRecordSelf, updateSettings } from "../settings";
import { SettingsPanel, type SettingsSaveRequest } from "../settingsPanel";
import { HOTKEYS, useGlobalShortcuts } from "../shortcuts";
import { updateTrayLanguage } from "../nativeErrors";
import { applyTheme } from "../theme";
import { subscribeNotices } from "../storedData";
import { answerPairs, currentPairIndex, LiveWorkspace, movePairIndex } from "../workspace";
import { ErrorToast, useTimedError } from "./ErrorToast";
import { RecentSessionBanner } from "./RecentSessionBanner";
import { firstRunAction, focusTarget, isStaleSession, recentSessionOffer } from "./rules";
import { StatusBanners } from "./StatusBanners";
import { TitleBar } from "./TitleBar";
import { useOnlineStatus } from "./useOnlineStatus";
import { useLiveSession } from "./useLiveSession";
import { log, quitApp, widenForSplitView, windowTitle } from "./windowOps";

export interface AppProps {
  /** Replaces the settings panel; the root only says when it is open. */
  renderSettings?: (open: boolean, close: () => void) => React.ReactNode;
  /** Extra phone companion chrome, if any. */
  renderPhone?: () => React.ReactNode;
}

export function App({ renderSettings, renderPhone }: AppProps = {}) {
  useUiLanguage();
  const discreet = useDiscreet();
  const [error, setError] = useTimedError();
  // Notices about stored data that could not be read (retrying, kept aside) show in the toast.
  useEffect(() => subscribeNotices(setError), [setError]);
  const { settings, chat, controller, state, sttService, scenario, forgetAnswers } = useLiveSession(setError);
  const audio = useAudioCheck();
  const history = useConversationHistory();
  const account = useCloudAccount();
  const restoringFlag = useRestoringSession();
  const online = useOnlineStatus();
  useCaptureProtection();
  useTranslationConfig(settings.bilingualQuestions, settings.provider, settings.model);

  const [input, setInput] = useState("");
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [signInOpen, setSignInOpen] = useState(false);
  const [reviewTarget, setReviewTarget] = useState<string | null>(null);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [historyFilter, setHistoryFilter] = useState<ConversationFilter>("all");
  // Open from the start so the listening controls are at hand.
  const [liveOpen, setLiveOpen] = useState(true);
  const [focus, setFocus] = useState<{ id: string } | null>(null);
  const [recentDismissed, setRecentDismissed] = useState(false);
  const [startTime] = useState(() => Date.now());
  const [firstRunDone, setFirstRunDone] = useState(false);
  const [pairIndex, setPairIndex] = useState<number | null>(null);
  const [clickThrough, setClickThrough] = useState(false);

  const listening = state.isListening;
  const messages = chat.messages;
  const mode = settings.currentMode;
  const split = settings.interviewLayout === "split";
  const restoring = restoringFlag && account === null && (settings.provider === "zorv" || sttService === "zorv");
  const win = useMemo(() => getCurrentWindow(), []);
  const current = history.conversations.find((c) => c.id === history.currentConversationId);
  const pairs = useMemo(() => (isLiveScenario(mode) ? answerPairs(messages) : []), [mode, messages]);

  // A new answer is followed again.
  const pairCount = useRef(pairs.length);
  useEffect(() => {
    if (pairs.length > pairCount.current) setPairIndex(null);
    pairCount.current = pairs.length;
  }, [pairs.length]);
  const movePair = (step: number) => {
    const next = movePairIndex(currentPairIndex(pairIndex, pairs.length) + step, pairs.length);
    if (next !== undefined) setPairIndex(next);
  };

  // Click-through only applies to the overlay; the window follows the state.
  const overlayShown = liveOpen && !split;
  useEffect(() => {
    if (!overlayShown) setClickThrough(false);
  }, [overlayShown]);
  useEffect(() => {
    if (isInShell()) win.setIgnoreCursorEvents(clickThrough).catch((e: unknown) => log.warn("Failed to set click-through", { error: String(e) }));
  }, [clickThrough, win]);

  // The audio test holds the capture: it ends when the panel closes.
  useEffect(() => {
    if (!liveOpen) void audio.stop();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [liveOpen]);

  const activeProfile = settings.profiles.find((p) => p.id === settings.activeProfileId);
  const phoneAnswers = isLiveScenario(mode)
    ? buildPhoneAnswers(messages, chat.isStreaming, (question) => answerSource(question, settings.profile.knowledgeBaseIds))
    : [];
  useScreenLink(cloudClient(), { listening, profile: screenProfileName(activeProfile), discreet }, phoneAnswers);

  const pages = useScreenshotSolving({
    sendMessage: (text, options) => chat.sendMessage(text, options),
    onError: setError,
    inLiveScenario: () => isLiveScenario(settings.currentMode),
    switchToInterview: () => switchScenario("interview"),
    openLivePanel: () => setLiveOpen(true),
    extraText: () => (liveOpen && !split ? "" : input),
    clearQuestionBox: () => setInput(""),
  });

  // Settings-driven window state.
  useEffect(() => {
    if (!settings.isInitialized) return;
    applyTheme(settings.theme);
  }, [settings.isInitialized, settings.theme]);
  useEffect(() => {
    if (!settings.isInitialized) return;
    setUiLanguage(settings.language);
    // The tray menu and the shell's own dialogs speak the page's language.
    void updateTrayLanguage(settings.language);
  }, [settings.isInitialized, settings.language]);

  const title = windowTitle(discreet);
  useEffect(() => {
    if (isInShell()) win.setTitle(title).catch((e: unknown) => log.warn("Failed to set window title", { error: String(e) }));
    else document.title = title;
  }, [title, win]);

  // The panel starts open, so only a later change (opening it, or choosing split) widens the
  // window; the size the user left it at is kept at start.
  const splitShown = liveOpen && split;
  const firstSplitCheck = useRef(true);
  useEffect(() => {
    if (firstSplitCheck.current) {
      firstSplitCheck.current = false;
      return;
    }
    if (splitShown && isInShell()) void widenForSplitView(win);
  }, [splitShown, win]);

  // First-run rule: ask once for whatever the chat provider is missing.
  useEffect(() => {
    if (firstRunDone) return;
    const action = firstRunAction({
      initialized: settings.isInitialized,
      provider: settings.provider,
      restoring: restoringFlag,
      hasProviderSecret: hasSecret(settings.provider),
      listening,
    });
    if (action === "wait") return;
    setFirstRunDone(true);
    if (action === "sign-in") setSignInOpen(true);
    if (action === "settings") setSettingsOpen(true);
  }, [firstRunDone, settings.isInitialized, settings.provider, restoringFlag, listening]);

  // Autosave whenever what was heard, asked or answered changes.
  useEffect(() => {
    if (isLiveScenario(mode)) {
      history.saveCurrentConversation(messages, mode, { transcript: state.transcript, questionLog: state.questionLog }, !liveOpen);
    } else if (messages.length > 0) {
      history.saveCurrentConversation(messages, mode);
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [messages, mode, state.transcript, state.questionLog, liveOpen, history.currentConversationId]);

  const resetAll = () => {
    chat.clearMessages();
    history.startNewConversation();
    controller?.resetSession();
    pages.resetPages();
    forgetAnswers();
  };
  const newConversation = () => {
    resetAll();
    setRecentDismissed(true);
    setHistoryOpen(false);
  };
  const openConversation = (id: string) => {
    const found = history.loadConversation(id);
    if (!found) return;
    controller?.restoreSession(found);
    pages.resetPages();
    forgetAnswers();
    chat.setMessages(found.messages);
    updateSettings({ mode: isLiveScenario(found.mode) ? found.mode : "interview" });
    setHistoryOpen(false);
  };
  const deleteFromHistory = (id: string) => {
    if (id === history.currentConversationId) controller?.resetSession();
    history.removeConversation(id);
  };
  function switchScenario(next: LiveScenarioId) {
    if (messages.length > 0 || state.transcript.length > 0) resetAll();
    updateSettings({ mode: next });
  }
  const startLiveSession = () => {
    if (!isLiveScenario(settings.currentMode)) switchScenario("interview");
    else if (isStaleSession(current, Date.now())) resetAll();
    setRecentDismissed(true);
    setLiveOpen(true);
    void audio.stop().then(() => controller?.startListening());
  };
  const send = () => {
    if (chat.isLoading) return;
    if (pages.pages.length > 0) return pages.solveCollected(input);
    if (!input.trim()) return;
    void chat.sendMessage(input, { written: mode === "interview" && isWrittenQuestion(input), onStarted: () => setInput("") });
  };
  // Keys go first so the settings never point at a key that failed to store; a throw keeps the panel open with its message.
  const saveFromPanel = async (request: SettingsSaveRequest) => {
    await saveSecrets(request.secrets);
    updateSettings({
      provider: request.provider,
      model: request.model,
      whisperProvider: request.whisperProvider,
      profiles: request.profiles,
      activeProfileId: request.activeProfileId,
    });
    setSettingsOpen(false);
    setError(null);
  };
  const switchToCloud = () => updateSettings({ provider: "zorv", model: "zorv-answer", whisperProvider: "zorv" });
  const openHistory = (filter: ConversationFilter) => {
    setHistoryFilter(filter);
    setHistoryOpen(true);
  };
  const quit = () =>
    void quitApp({
      listening,
      confirm: (m) => window.confirm(m),
      stopListening: () => controller?.stopListening() ?? Promise.resolve(),
      window: win,
    });

  useGlobalShortcuts(
    {
      [HOTKEYS.commit]: () => controller?.commitNow(),
      [HOTKEYS.discard]: () => controller?.discard(),
      [HOTKEYS.stop]: () => chat.stopGeneration(),
    },
    listening,
  );
  useGlobalShortcuts({ [HOTKEYS.prev]: () => movePair(-1), [HOTKEYS.next]: () => movePair(1) }, listening && !split);
  // Registered whenever click-through is on, so it can always be switched off again.
  useGlobalShortcuts({ [HOTKEYS.clickThrough]: () => setClickThrough((on) => !on) }, overlayShown || clickThrough);
  useGlobalShortcuts(
    {
      [HOTKEYS.screenshot]: () => void pages.screenshotAndSolve(),
      [HOTKEYS.addPage]: () => void pages.capturePage(),
      [HOTKEYS.extendLast]: () => void pages.extendLastProblem(),
    },
    // The panel is open from the start; holding these keys only during a call leaves them free otherwise.
    liveOpen && listening,
  );

  const recent = recentSessionOffer(history.conversations, {
    dismissed: recentDismissed,
    currentConversationId: history.currentConversationId,
    hasMessages: messages.length > 0,
    listening,
    startTime,
  });
  const review: Conversation | null = history.conversations.find((c) => c.id === reviewTarget) ?? null;
  const cloudBalanceSeconds = sttService === "zorv" && account ? account.balanceSeconds : undefined;
  const accountStatus: AccountStatus = restoring
    ? { kind: "restoring" }
    : settings.needsSetup
      ? { kind: "setup" }
      : sttService === "zorv"
        ? account
          ? { kind: "cloud", balanceSeconds: account.balanceSeconds }
          : { kind: "setup" }
        : { kind: "byok" };

  const chatColumn = (
    <div className="flex min-h-0 min-w-0 flex-1 flex-col">
      <MessageList
        messages={messages}
        currentMode={mode}
        isStreaming={chat.isStreaming}
        onCopyMessage={chat.copyMessage}
        focus={focus}
        onStartListening={liveOpen ? undefined : () => setLiveOpen(true)}
        onScreenshot={() => void pages.screenshotAndSolve()}
      />
      <div className="flex items-end gap-2 border-t border-white/10 p-2">
        {messages.length > 0 && (
          <button
            type="button"
            title={bilingual_text("新对话（当前对话已保存到历史记录）", "New conversation (this one is saved in History)")}
            onClick={newConversation}
            className="rounded bg-neutral-700 px-2 py-1 text-xs"
          >
            {bilingual_text("新对话", "New conversation")}
          </button>
        )}
        <div className="min-w-0 flex-1">
          <QuestionInput
            value={input}
            onChange={setInput}
            onSend={send}
            isLoading={chat.isLoading}
            onStop={chat.stopGeneration}
            onPasteImages={(files) => void pages.pasteImages(files)}
            hasPages={pages.pages.length > 0}
          />
        </div>
      </div>
    </div>
  );

  return (
    <div className="glass-app flex h-full w-full flex-col font-sans text-neutral-100">
      <TitleBar
        title={title}
        currentMode={mode}
        onModeChange={switchScenario}
        hasMessages={messages.length > 0}
        listening={listening}
        liveOpen={liveOpen}
        onHistory={() => openHistory(liveOpen ? "interview" : "all")}
        onToggleLive={() => setLiveOpen((open) => !open)}
        onSettings={() => setSettingsOpen(true)}
        onMinimize={() => void win.minimize().catch((e: unknown) => log.warn("Failed to minimize", { error: String(e) }))}
        onHide={() => void win.hide().catch((e: unknown) => log.warn("Failed to hide", { error: String(e) }))}
        onQuit={quit}
        onStartDrag={() => void win.startDragging().catch((e: unknown) => log.warn("Failed to start dragging", { error: String(e) }))}
      />
      <StatusBanners
        online={online}
        listening={listening}
        restoring={settings.isInitialized && restoring}
        onRetryRestore={retryRestoreNow}
        reconnecting={state.reconnecting}
        reading={chat.reading}
        failure={chat.failure}
        onRetryFailed={chat.retryFailed}
        onDismissFailure={chat.dismissFailure}
      />
      {recent && (
        <RecentSessionBanner
          conversation={recent}
          onContinue={() => {
            openConversation(recent.id);
            setLiveOpen(true);
            setRecentDismissed(true);
          }}
          onDismiss={() => setRecentDismissed(true)}
        />
      )}
      <PagesBar
        pages={pages.pages}
        lastCount={pagesBarLastCount(pages.lastImages, chat.isLoading, messages)}
        capturing={pages.capturing}
        onAddPage={() => void pages.capturePage()}
        onRemovePage={pages.removePage}
        onClear={pages.clearPages}
        onSolve={() => pages.solveCollected()}
        onExtendLast={() => void pages.extendLastProblem()}
      />
      <main className="flex min-h-0 flex-1">
        {liveOpen && (
          <div className={split ? "w-80 shrink-0 border-r border-white/10" : "min-w-0 flex-1"}>
            <LiveWorkspace
              isListening={listening}
              deviceInfo={state.deviceInfo}
              error={state.error}
              level={state.level}
              selfLevel={state.selfLevel}
              recordingSelf={state.recordingSelf}
              quotaExhausted={state.quotaExhausted}
              turn={state.turn}
              questions={state.questions}
              pairs={pairs}
              streaming={chat.isStreaming}
              pairIndex={pairIndex}
              fontScale={settings.hudFontScale}
              opacity={settings.hudOpacity}
              clickThrough={clickThrough}
              layout={settings.interviewLayout}
              scenario={scenario}
              quality={qualityOf(settings.provider, settings.model)}
              cloudBalanceSeconds={cloudBalanceSeconds}
              capturing={pages.capturing}
              preflight={{
                audio,
                profile: settings.profile,
                account: accountStatus,
                profiles: settings.profiles,
                activeProfileId: settings.activeProfileId,
                onLogin: () => setSignInOpen(true),
                onSwitchProfile: settings.setActiveProfile,
              }}
              summary={{
                conversation: current ?? null,
                onOpenReview: () => current && setReviewTarget(current.id),
                onNewSession: resetAll,
                onOpenRecords: () => openHistory("interview"),
              }}
              listeningSettings={{
                language: settings.whisperLanguage,
                onLanguageChange: settings.setWhisperLanguage,
                autoAsk: settings.autoAsk,
                onAutoAskChange: settings.setAutoAsk,
                recordSelf: settings.recordSelf,
                recordSelfConsented: settings.recordSelfConsentAt !== undefined,
                onRecordSelfChange: setRecordSelf,
                bilingual: settings.bilingualQuestions,
                onBilingualChange: (bilingualQuestions) => updateSettings({ bilingualQuestions }),
              }}
              onStart={startLiveSession}
              onStop={() => void controller?.stopListening()}
              onCommitNow={() => controller?.commitNow()}
              onDiscard={() => controller?.discard()}
              onAsk={(record) => {
                controller?.markAnswered(record.turnId);
                void chat.sendMessage(record.question, { hooks: controller?.hooksFor(record.turnId) });
              }}
              onClearQuestions={() => controller?.clearQuestions()}
              onOpenSettings={() => setSettingsOpen(true)}
              onPairIndexChange={setPairIndex}
              onFontScaleChange={(hudFontScale) => updateSettings({ hudFontScale })}
              onOpacityChange={(hudOpacity) => updateSettings({ hudOpacity })}
              onToggleClickThrough={() => setClickThrough((on) => !on)}
              onShowChat={() => setLiveOpen(false)}
              onLayoutChange={(interviewLayout) => updateSettings({ interviewLayout })}
              onFocusQuestion={(question) => setFocus(focusTarget(messages, question))}
              onScreenshot={() => void pages.screenshotAndSolve()}
              onAddPage={() => void pages.capturePage()}
              onQualityChange={(quality) => updateSettings({ model: QualityPresets[settings.provider][quality] })}
            />
          </div>
        )}
        {(!liveOpen || split) && chatColumn}
      </main>
      <ErrorToast error={error} onClose={() => setError(null)} />
      {renderSettings ? (
        renderSettings(settingsOpen, () => setSettingsOpen(false))
      ) : (
        <SettingsPanel
          show={settingsOpen}
          onClose={() => setSettingsOpen(false)}
          provider={settings.provider}
          model={settings.model}
          whisperProvider={sttService}
          profiles={settings.profiles}
          activeProfileId={settings.activeProfileId}
          configuredSecrets={settings.configuredSecrets}
          scenario={scenario}
          needsSetup={settings.needsSetup}
          onSave={saveFromPanel}
          onSwitchToCloud={switchToCloud}
          theme={settings.theme}
          onThemeChange={(theme) => updateSettings({ theme })}
          language={settings.language}
          onLanguageChange={(language) => updateSettings({ language })}
          views={{ phoneScreen: () => <PhoneScreenSection /> }}
        />
      )}
      {renderPhone?.()}
      <SignInDialog
        show={signInOpen}
        onClose={() => setSignInOpen(false)}
        usingCloud={settings.provider === "zorv" && sttService === "zorv"}
        onSwitchToCloud={switchToCloud}
      />
      <HistoryPanel
        show={historyOpen}
        onClose={() => setHistoryOpen(false)}
        conversations={history.conversations}
        currentConversationId={history.currentConversationId}
        onLoadConversation={(record) => openConversation(record.id)}
        onDeleteConversation={deleteFromHistory}
        onNewConversation={newConversation}
        onOpenReview={(record) => setReviewTarget(record.id)}
        filterOnOpen={historyFilter}
      />
      <ReviewDialog
        conversation={review}
        onClose={() => setReviewTarget(null)}
        provider={settings.provider}
        model={settings.model}
        profile={settings.profile}
        onSaved={history.attachReview}
      />
    </div>
  );
}
