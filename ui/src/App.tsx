import { useUiLanguage } from "./i18n";
import { LiveView } from "./live";

export function App() {
  useUiLanguage();
  return (
    <div className="glass-app flex h-full w-full font-sans text-neutral-100">
      <LiveView />
    </div>
  );
}
