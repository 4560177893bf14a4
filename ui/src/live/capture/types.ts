/** Which sources "start_capture" opens: "remote" is the other party, "self" the microphone. */
export interface CaptureOptions {
  remote: boolean;
  self?: boolean;
}

/** Native audio event payloads. */
export interface SpeechEdgePayload {
  source: string;
  ts: number;
}
export interface AudioLevelPayload {
  source: string;
  rms: number | null;
}
export interface AudioSegmentPayload {
  source: string;
  segId: number;
  tsStart: number;
  tsEnd: number;
  wavB64: string;
}
export interface AudioErrorPayload {
  source: string;
  message: string;
}

export interface AudioEventPayloads {
  "audio:speech_start": SpeechEdgePayload;
  "audio:speech_pause": SpeechEdgePayload;
  "audio:segment": AudioSegmentPayload;
  "audio:level": AudioLevelPayload;
  "audio:error": AudioErrorPayload;
}

export type AudioEventName = keyof AudioEventPayloads;

/** The events a run listens to, subscribed in the order of the keys. */
export type AudioHandlers = { [E in AudioEventName]?: (payload: AudioEventPayloads[E]) => void };
