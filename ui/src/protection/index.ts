// Hiding the main window from screen sharing, screenshots and recordings.
export {
  CAPTURE_PROTECTED_KEY,
  isCaptureProtected,
  setCaptureProtected,
  subscribeCaptureProtected,
  useCaptureProtected,
} from "./captureProtected";
export { useCaptureProtection, type CaptureProtectionDeps } from "./useCaptureProtection";
export { captureProtectionSwitchText } from "./switchText";
