// Controls that set up a conversation, and the page's on/off switch.
//
//   <ToggleSwitch checked label disabled? title? onClick />
//   <ScenarioIcon mode size? className? ... />
//   <ListeningSettingsPanel language onLanguageChange autoAsk onAutoAskChange recordSelf?
//        recordSelfConsented? onRecordSelfChange? bilingual? onBilingualChange? />
//   <ScenarioMenu currentMode onModeChange hasMessages? disabled? />
//   <QuestionInput value onChange onSend isLoading onStop? disabled? onPasteImages? hasPages? />
export { ToggleSwitch, type ToggleSwitchProps } from "./ToggleSwitch";
export { ScenarioIcon } from "./ScenarioIcon";
export { SpeechLanguageOptions, type SpeechLanguageOption } from "./speechLanguages";
export { ListeningSettingsPanel, type ListeningSettingsPanelProps } from "./ListeningSettingsPanel";
export { RecordSelfConsentNotice } from "./RecordSelfConsentNotice";
export { ScenarioMenu, type ScenarioMenuProps } from "./ScenarioMenu";
export { QuestionInput, type QuestionInputProps } from "./QuestionInput";
