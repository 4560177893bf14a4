import { bilingual_text, useUiLanguage } from "./i18n";

export function App() {
  useUiLanguage();
  return (
    <div className="glass-app flex h-full w-full items-center justify-center font-sans text-neutral-100">
      <p className="text-sm text-neutral-400">{bilingual_text("Zorv AI 正在启动", "Zorv AI is starting")}</p>
    </div>
  );
}
