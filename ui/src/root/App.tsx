// The page's root: window chrome, banners, the main row (mock interview, live workspace, chat
// column), the floating notices and every dialog, and the window-level settings behind them.
import { useEffect, useMemo, useState } from "react";
import { hasRememberedEmail, SignInDialog } from "../account";
import { markdownRenderer, useTranslationConfig, type FontScale } from "../answers/answerView";
import { useAudioCheck } from "../live/audioCheck";
import { cloudClient, retryRestoreNow, useCloudAccount, useRestoringSession } from "../services/cloud";
import { isWrittenQuestion } from "../answers/chat";
import { useConversationHistory, type Conversation, type ConversationFilter } from "../history";
import { HistoryPanel } from "../history/historyPanel";
import { setUiLanguage, useDiscreet, useUiLanguage } from "../base/i18n";
import { answerSource, useKnowledge } from "../knowledge";
import { defaultMockLanguage, useMockInterview } from "../mock";
import { MockInterviewView } from "../mock/mockScreen";
import { getCurrentWindow } from "../base/native";
import { updateTrayLanguage } from "../base/nativeErrors";
import { buildPhoneAnswers, PhoneScreenSection, screenProfileName, useScreenLink } from "../phone";
import { isLiveScenario } from "../services/prompts";
import { useCaptureProtection } from "../settings/protection";
import { QualityPresets, qualityOf } from "../services/providers";
import { ReviewDialog } from "../review/reviewView";
import { PagesBar, pagesBarLastCount, useScreenshotSolving } from "../screenshot/screenshotPages";
import { hasSecret, saveSecrets, setRecordSelf, updateSettings } from "../services/settings";
import { SettingsPanel, type SettingsSaveRequest } from "../settings";
import { subscribeNotices } from "../base/storedData";
import { applyTheme } from "../base/theme";
import { UpdateBanner } from "./update";
import { currentPairIndex, LiveWorkspace, movePairIndex, type LiveWorkspaceInputs } from "../live/workspace";
import { scrollAnswer } from "./answerScroll";
import { ChatColumn } from "./ChatColumn";
import { conversationOps } from "./conversationOps";
import { ErrorToast, useTimedError } from "./ErrorToast";
import { rootHotkeyGroups } from "./hotkeyGroups";
import { PolicyUpdateBanner } from "./PolicyUpdateBanner";
import { RecentSessionBanner } from "./RecentSessionBanner";
import { RootHotkeys } from "./RootHotkeys";
import { accountStatusOf, focusTarget, isExistingUser, mainRowOf, recentSessionOffer } from "./rules";
import { StatusBanners } from "./StatusBanners";
import { TitleBar } from "./TitleBar";
import { useOnlineStatus } from "./useOnlineStatus";
import { useLiveSession } from "./useLiveSession";
import { useOpenedOnce } from "./useOpenedOnce";
import { useFirstPaintDone } from "../base/lib";
import { useClickThrough, useSplitViewWidening, useWindowTitle } from "./useWindowBehaviour";
import { useFirstRun } from "./useFirstRun";
import { useFollowLatest } from "./useFollowLatest";
import { log, quitApp, rootBackground, windowTitle } from "./windowOps";

export function App() {
  useUiLanguage();
  const discreet = useDiscreet();
  const [error, setError] = useTimedError();
  // Notices about stored data that could not be read (retrying, kept aside) show in the toast.
  useEffect(() => subscribeNotices(setError), [setError]);
  const { settings, chat, controller, state, levels, sttService, scenario, pairs } = useLiveSession(setError);
  const history = useConversationHistory();
  const account = useCloudAccount();
  const restoringFlag = useRestoringSession();
  const { libraries } = useKnowledge();
  const online = useOnlineStatus();
  const audio = useAudioCheck();
  useCaptureProtection();
  useTranslationConfig(settings.bilingualQuestions, settings.provider, settings.model);

  const [input, setInput] = useState("");
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [signInOpen, setSignInOpen] = useState(false);
  const [reviewTarget, setReviewTarget] = useState<string | null>(null);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [historyFilter, setHistoryFilter] = useState<ConversationFilter>("all");
  const [liveOpen, setLiveOpen] = useState(false);
  const [pairIndex, setPairIndex] = useState<number | null>(null);
  const [focus, setFocus] = useState<{ id: string } | null>(null);
  const [recentDismissed, setRecentDismissed] = useState(false);
  const [startTime] = useState(() => Date.now());
  const [mockOpen, setMockOpen] = useState(false);

  const win = useMemo(() => getCurrentWindow(), []);
  const listening = state.isListening;
  const messages = chat.messages;
  const mode = settings.currentMode;
  const split = settings.interviewLayout === "split";
  const restoringCloud = restoringFlag && account === undefined && (settings.provider === "zorv" || sttService === "zorv");
  const current = history.conversations.find((c) => c.id === history.currentConversationId);
  const profile = settings.profile;

  const mock = useMockInterview({
    provider: settings.provider,
    model: settings.model,
    whisperProvider: sttService,
    profile,
    onComplete: (record: Conversation) => {
      history.addConversation(record);
      setMockOpen(false);
      setReviewTarget(record.id);
    },
  });

  const pages = useScreenshotSolving({
    sendMessage: (text, options) => chat.sendMessage(text, options),
    onError: setError,
    inLiveScenario: () => isLiveScenario(settings.currentMode),
    switchToInterview: () => ops.switchScenario("interview"),
    openLivePanel: () => setLiveOpen(true),
    extraText: () => (liveOpen && !split ? "" : input),
    clearQuestionBox: () => setInput(""),
  });

  const ops = conversationOps({
    chat,
    history,
    listening: {
      transcriptCount: state.transcript.length,
      resetSession: () => controller?.resetSession(),
      restoreSession: (conversation) => controller?.restoreSession(conversation),
      // Settings decide the provider, language and microphone of the run: a press before they
      // have loaded does nothing.
      startListening: async () => {
        if (settings.isInitialized) await controller?.startListening();
      },
    },
    mode,
    setMode: (next) => updateSettings({ mode: next }),
    resetPages: pages.resetPages,
    stopAudioCheck: audio.stop,
    openLivePanel: () => setLiveOpen(true),
    closeHistory: () => setHistoryOpen(false),
    dismissRecent: () => setRecentDismissed(true),
    now: Date.now,
  });

  // --- window-level state -----------------------------------------------------------------
  const title = windowTitle(discreet);
  useWindowTitle(win, title);
  const [clickThrough, toggleClickThrough] = useClickThrough(win, { liveOpen, split });
  useSplitViewWidening(win, liveOpen && split);

  useEffect(() => {
    if (settings.isInitialized) applyTheme(settings.theme);
  }, [settings.isInitialized, settings.theme]);
  useEffect(() => {
    if (!settings.isInitialized) return;
    setUiLanguage(settings.language);
    void updateTrayLanguage(settings.language);
  }, [settings.isInitialized, settings.language]);

  // A closed live panel has no audio check running behind it.
  useEffect(() => {
    if (!liveOpen) void audio.stop();
    // audio.stop is a new function on every render; only closing matters.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [liveOpen]);

  // Following the latest answer again whenever a new one arrives.
  useFollowLatest(pairs.length, () => setPairIndex(null));

  // First-run rule: ask once for whatever the chat provider is missing.
  useFirstRun(
    {
      initialized: settings.isInitialized,
      provider: settings.provider,
      restoring: restoringFlag,
      hasProviderSecret: hasSecret(settings.provider),
      listening,
    },
    { signIn: () => setSignInOpen(true), settings: () => setSettingsOpen(true) },
  );

  // Autosave whenever what was heard, asked or answered changes.
  useEffect(() => {
    if (isLiveScenario(mode)) {
      history.saveCurrentConversation(messages, mode, { transcript: state.transcript, questionLog: state.questionLog }, !liveOpen);
    } else if (messages.length > 0) {
      history.saveCurrentConversation(messages, mode);
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- history is a new object on every render; a save follows the conversation's content
  }, [messages, mode, state.transcript, state.questionLog, liveOpen, history.currentConversationId]);

  // --- operations ---------------------------------------------------------------------------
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
  const movePair = (step: -1 | 1) => {
    const moved = movePairIndex(currentPairIndex(pairIndex, pairs.length) + step, pairs.length);
    if (moved !== undefined) setPairIndex(moved);
  };
  const askPending: LiveWorkspaceInputs["onAsk"] = (record) => {
    // Marked answered only once the chat has started the answer, so a refused send (no key,
    // send rate) leaves the question waiting instead of "answered" with nothing shown.
    void chat.sendMessage(record.question, {
      hooks: controller?.hooksFor(record.turnId),
      turnId: record.turnId,
      onStarted: () => controller?.markAnswered(record.turnId),
    });
  };

  const hotkeyGroups = rootHotkeyGroups(
    {
      listening,
      overlay: !split,
      liveOpen,
      clickThrough,
      hasPages: pages.pages.length > 0,
      mockAnswering: mock.phase === "answering",
    },
    {
      commitNow: () => void controller?.commitNow(),
      discard: () => controller?.discard(),
      stopAnswer: chat.stopGeneration,
      previousPair: () => movePair(-1),
      nextPair: () => movePair(1),
      toggleClickThrough,
      screenshots: pages,
      scrollAnswer: (direction) => scrollAnswer(direction),
      mockNext: mock.next,
    },
  );

  // --- derived views ------------------------------------------------------------------------
  const existingUser = isExistingUser({
    configuredSecrets: { ...settings.configuredSecrets, zorv: account !== undefined },
    conversationCount: history.conversations.length,
    rememberedEmail: hasRememberedEmail(),
    profiles: settings.profiles,
  });
  const mockShown = mockOpen || mock.active;
  const row = mainRowOf({ liveOpen, mockOpen, mockActive: mock.active });
  const recent = recentSessionOffer(history.conversations, {
    dismissed: recentDismissed,
    currentConversationId: history.currentConversationId,
    hasMessages: messages.length > 0,
    listening,
    startTime,
  });
  const review: Conversation | null = history.conversations.find((c) => c.id === reviewTarget) ?? null;
  // Dialogs that were never opened are not rendered at all.
  const settingsMounted = useOpenedOnce(settingsOpen);
  const signInMounted = useOpenedOnce(signInOpen);
  const historyMounted = useOpenedOnce(historyOpen);
  const reviewMounted = useOpenedOnce(review !== null);
  const cloudBalanceSeconds = sttService === "zorv" && account ? account.balanceSeconds : undefined;
  const selectedLibraries = libraries.filter((library) => profile.knowledgeBaseIds.includes(library.id));
  const activeProfile = settings.profiles.find((p) => p.id === settings.activeProfileId);

  const phoneAnswers = isLiveScenario(mode)
    ? buildPhoneAnswers(messages, chat.isStreaming, (question) => answerSource(question, profile.knowledgeBaseIds))
    : [];
  // The hosted-backend client is built once the first screen is painted.
  const painted = useFirstPaintDone();
  // The Markdown renderer is not on the first screen either; its code runs once that has painted.
  useEffect(() => {
    if (painted) void markdownRenderer.load();
  }, [painted]);
  useScreenLink(painted ? cloudClient() : null, { listening, profile: screenProfileName(activeProfile), discreet }, phoneAnswers);

  const workspace: LiveWorkspaceInputs = {
    isListening: listening,
    deviceInfo: state.deviceInfo,
    error: state.error,
    levels,
    recordingSelf: state.recordingSelf,
    quotaExhausted: state.quotaExhausted,
    turn: state.turn,
    questions: state.questions,
    pairs,
    streaming: chat.isStreaming,
    pairIndex,
    fontScale: settings.hudFontScale as FontScale,
    opacity: settings.hudOpacity,
    clickThrough,
    layout: settings.interviewLayout,
    scenario,
    quality: qualityOf(settings.provider, settings.model),
    cloudBalanceSeconds,
    capturing: pages.capturing,
    preflight: {
      audio,
      profile,
      account: accountStatusOf({ restoringCloud, needsSetup: settings.needsSetup, sttService, account }),
      profiles: settings.profiles,
      activeProfileId: settings.activeProfileId,
      onLogin: () => setSignInOpen(true),
      onMockInterview: () => {
        void audio.stop().then(() => setMockOpen(true));
      },
      onSwitchProfile: settings.setActiveProfile,
    },
    summary: {
      conversation: current ?? null,
      onOpenReview: () => setReviewTarget(history.currentConversationId),
      onNewSession: ops.startOver,
      onOpenRecords: () => openHistory("interview"),
    },
    listeningSettings: {
      language: settings.whisperLanguage,
      onLanguageChange: settings.setWhisperLanguage,
      autoAsk: settings.autoAsk,
      onAutoAskChange: settings.setAutoAsk,
      recordSelf: settings.recordSelf,
      recordSelfConsented: settings.recordSelfConsentAt !== undefined,
      onRecordSelfChange: setRecordSelf,
      bilingual: settings.bilingualQuestions,
      onBilingualChange: (bilingualQuestions) => updateSettings({ bilingualQuestions }),
    },
    onStart: () => void ops.startLiveSession(),
    onStop: () => void controller?.stopListening(),
    onCommitNow: () => void controller?.commitNow(),
    onDiscard: () => controller?.discard(),
    onAsk: askPending,
    onClearQuestions: () => controller?.clearQuestions(),
    onOpenSettings: () => setSettingsOpen(true),
    onPairIndexChange: setPairIndex,
    onFontScaleChange: (hudFontScale) => updateSettings({ hudFontScale }),
    onOpacityChange: (hudOpacity) => updateSettings({ hudOpacity }),
    onToggleClickThrough: toggleClickThrough,
    onShowChat: () => setLiveOpen(false),
    onLayoutChange: (interviewLayout) => updateSettings({ interviewLayout }),
    onFocusQuestion: (question, turnId) =>
      setFocus(focusTarget(messages, question, turnId === undefined ? undefined : { turnId, answerTurns: chat.answerTurns })),
    onScreenshot: () => void pages.screenshotAndSolve(),
    onAddPage: () => void pages.capturePage(),
    onQualityChange: (quality) => updateSettings({ model: QualityPresets[settings.provider][quality] }),
  };

  const chatColumn = (
    <ChatColumn
      messages={messages}
      currentMode={mode}
      streaming={chat.isStreaming}
      loading={chat.isLoading}
      focus={focus}
      onCopy={chat.copyMessage}
      onStartListening={liveOpen ? undefined : () => setLiveOpen(true)}
      onScreenshot={() => void pages.screenshotAndSolve()}
      input={input}
      onInputChange={setInput}
      onSend={send}
      onStop={chat.stopGeneration}
      onPasteImages={(files) => void pages.pasteImages(files)}
      hasPages={pages.pages.length > 0}
      onNewConversation={ops.newConversation}
    />
  );

  return (
    <div
      data-testid="app-root"
      data-settings-ready={String(settings.isInitialized)}
      className="glass-app flex h-full w-full flex-col font-sans text-neutral-100"
      style={rootBackground({ liveOpen, split, opacity: settings.hudOpacity })}
    >
      <RootHotkeys groups={hotkeyGroups} />
      <TitleBar
        title={title}
        currentMode={mode}
        onModeChange={ops.switchScenario}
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
        restoring={settings.isInitialized && restoringCloud}
        onRetryRestore={retryRestoreNow}
        reconnecting={state.reconnecting}
        reading={chat.reading}
        failure={chat.failure}
        onRetryFailed={chat.retryFailed}
        onDismissFailure={chat.dismissFailure}
      />
      <PolicyUpdateBanner
        ready={settings.isInitialized && history.historyLoaded}
        existingUser={existingUser || restoringFlag}
        paused={listening || mockShown || restoringFlag}
      />
      {recent && (
        <RecentSessionBanner
          conversation={recent}
          onContinue={() => {
            if (ops.openConversation(recent.id)) setLiveOpen(true);
            setRecentDismissed(true);
          }}
          onDismiss={() => setRecentDismissed(true)}
        />
      )}
      {!mockShown && (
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
      )}
      <main data-testid="main-row" data-row={row} className="flex min-h-0 flex-1">
        {row === "mock" && (
          <div className="min-h-0 min-w-0 flex-1 overflow-auto">
            <MockInterviewView
              mock={mock}
              defaultLanguage={defaultMockLanguage(settings.whisperLanguage)}
              hasProfile={profile.resume.trim() !== "" || profile.jobDescription.trim() !== ""}
              knowledgeBaseNames={selectedLibraries.map((library) => library.name)}
              onOpenSettings={() => setSettingsOpen(true)}
              onClose={() => setMockOpen(false)}
            />
          </div>
        )}
        {row === "live" && (
          <div data-testid="live-column" className={split ? "w-80 shrink-0 border-r border-fg/10" : "min-w-0 flex-1"}>
            <LiveWorkspace {...workspace} />
          </div>
        )}
        {(row === "chat" || (row === "live" && split)) && chatColumn}
      </main>
      <UpdateBanner />
      <ErrorToast error={error} onClose={() => setError(null)} />
      {settingsMounted && (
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
      {signInMounted && (
        <SignInDialog
          show={signInOpen}
          onClose={() => setSignInOpen(false)}
          usingCloud={settings.provider === "zorv" && sttService === "zorv"}
          onSwitchToCloud={switchToCloud}
        />
      )}
      {historyMounted && (
        <HistoryPanel
          show={historyOpen}
          onClose={() => setHistoryOpen(false)}
          conversations={history.conversations}
          currentConversationId={history.currentConversationId}
          onLoadConversation={(record) => ops.openConversation(record.id)}
          onDeleteConversation={ops.deleteFromHistory}
          onNewConversation={ops.newConversation}
          onOpenReview={(record) => setReviewTarget(record.id)}
          filterOnOpen={historyFilter}
        />
      )}
      {reviewMounted && (
        <ReviewDialog
          conversation={review}
          onClose={() => setReviewTarget(null)}
          provider={settings.provider}
          model={settings.model}
          profile={profile}
          onSaved={history.attachReview}
        />
      )}
    </div>
  );
}
