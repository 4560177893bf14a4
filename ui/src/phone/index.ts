// Phone companion screen: mirrors live questions and answers onto paired phones.
//   useScreenLink(cloudClient(), state, answers)  - once, in the application root, every render
//   buildPhoneAnswers(messages, streaming, originOf) - the answers to pass it
//   <PhoneScreenSection />                        - the "screen" page of the settings panel
export {
  PAIRING_ALPHABET,
  generatePairingKey,
  normalizePairingKey,
  formatPairingKey,
  screenChannelName,
  phonePageBase,
  phonePageAddress,
  type RandomBytes,
} from "./pairingKey";
export { ScreenLinkStore, screenLinkStore, useScreenLinkStore, type ScreenLinkSnapshot } from "./store";
export {
  buildPhoneAnswers,
  screenProfileName,
  type AnswerOrigin,
  type PhoneAnswer,
  type PhoneChatMessage,
  type ScreenState,
} from "./phoneAnswers";
export { ScreenLinkChannel, FLUSH_DELAY_MS, MAX_PHONE_ANSWERS } from "./channel";
export { supabaseRealtime, type OpenRealtime, type RealtimeHandlers, type RealtimeLink, type PresenceState } from "./realtime";
export { useScreenLink } from "./useScreenLink";
export { PhoneScreenSection } from "./PhoneScreenSection";
