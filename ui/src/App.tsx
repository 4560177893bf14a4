import { useUiLanguage } from "./i18n";
import { LiveView } from "./live";
import { useCaptureProtection } from "./protection";

export function App() {
  useUiLanguage();
  useCaptureProtection();
  return (
    <div className="glass-app flex h-full w-full font-sans text-neutral-100">
      <LiveView />
    </div>
  );
}
