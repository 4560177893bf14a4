// Hiding the main window from screen sharing, screenshots and recordings.
export {
  CAPTURE_PROTECTED_KEY,
  isCaptureProtected,
  setCaptureProtected,
  subscribeCaptureProtected,
  useCaptureProtected,
  useWindowProtection,
  windowProtectionState,
  type WindowProtection,
} from "./captureProtected";
export { useCaptureProtection, type CaptureProtectionDeps } from "./useCaptureProtection";
export { captureProtectionSwitch, type CaptureProtectionSwitch } from "./captureProtectionSwitch";
