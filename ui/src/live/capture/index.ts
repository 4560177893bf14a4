// The page's side of native audio capture, shared by every feature that captures.
//
//   const capture = new CaptureSession({ invoke, listen, log }, watch?)   // watch: DeviceWatch
//   capture.open(options, handlers)   -- listeners first, then start_capture; device lines or null
//   capture.restart(options)          -- stop_capture + start_capture inside the run
//   capture.stop() / stopCapture() + end() / dispose()
//   capture.epoch, isCurrent(epoch)   -- every end of a run moves the epoch on
export {
  CaptureSession,
  DEVICE_WATCH_MS,
  type CaptureDeps,
  type CaptureLog,
  type DeviceWatch,
  type IntervalTimers,
} from "./captureSession";
export type {
  AudioErrorPayload,
  AudioEventName,
  AudioEventPayloads,
  AudioHandlers,
  AudioLevelPayload,
  AudioSegmentPayload,
  CaptureOptions,
  SpeechEdgePayload,
} from "./types";
