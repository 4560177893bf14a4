// The web view's speech synthesis as a SpeechEngine.
import type { SpeechEngine } from "./speech";

export function browserSpeechEngine(): SpeechEngine | null {
  const synth = typeof window !== "undefined" ? window.speechSynthesis : undefined;
  if (!synth || typeof SpeechSynthesisUtterance === "undefined") return null;
  return {
    voices: () => synth.getVoices(),
    speak(u) {
      const utterance = new SpeechSynthesisUtterance(u.text);
      utterance.lang = u.lang;
      utterance.rate = u.rate;
      if (u.voice) utterance.voice = u.voice as SpeechSynthesisVoice;
      utterance.onend = () => u.onEnd();
      utterance.onerror = () => u.onError();
      synth.speak(utterance);
    },
    cancel: () => synth.cancel(),
  };
}

export function isSpeechAvailable(): boolean {
  return browserSpeechEngine() !== null;
}
