import { Check } from "lucide-react";
import type { CloudAccount } from "../services/cloud";
import { bilingual_text, countLabel } from "../base/i18n";
import { wholeMinutes } from "./format";

export interface DoneStepProps {
  account: CloudAccount | undefined;
  offerSwitch: boolean;
  onSwitch: () => void;
  onKeep: () => void;
}

function balanceLine(seconds: number): string {
  const minutes = wholeMinutes(seconds);
  return bilingual_text("剩余时长 " + minutes + " 分钟", countLabel(minutes, "minute") + " of listening time left");
}

export function DoneStep({ account, offerSwitch, onSwitch, onKeep }: DoneStepProps) {
  const balance = account?.balanceSeconds;
  return (
    <div className="flex flex-col items-center gap-3 text-center">
      <div className="flex h-12 w-12 items-center justify-center rounded-full bg-emerald-400/15 text-emerald-300">
        <Check aria-hidden="true" className="h-6 w-6" />
      </div>
      <h2 className="text-lg font-semibold text-neutral-50">{bilingual_text("登录成功", "Signed in")}</h2>
      <p data-testid="signin-balance" className="text-sm text-neutral-400">
        {typeof balance === "number" ? balanceLine(balance) : bilingual_text("欢迎使用 Zorv", "Welcome to Zorv")}
      </p>
      {offerSwitch && (
        <div className="mt-2 flex w-full flex-col gap-3">
          <p className="text-left text-xs text-neutral-400">
            {bilingual_text(
              "当前还在使用你自己的 API Key。切换后，语音识别和回答都由 Zorv 云提供，按使用时长计费。",
              "You’re still using your own API key. After switching, speech recognition and answers come from Zorv Cloud, billed by listening time.",
            )}
          </p>
          <button
            type="button"
            data-testid="signin-switch"
            onClick={onSwitch}
            className="bg-main rounded-lg px-4 py-2 text-sm font-medium text-main-fg"
          >
            {bilingual_text("切换到 Zorv 云", "Switch to Zorv Cloud")}
          </button>
          <button type="button" data-testid="signin-keep" onClick={onKeep} className="text-xs text-neutral-400 hover:text-neutral-200">
            {bilingual_text("保持当前设置", "Keep current settings")}
          </button>
        </div>
      )}
    </div>
  );
}
