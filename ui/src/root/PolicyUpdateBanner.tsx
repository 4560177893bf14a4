// The strip that asks someone who used an earlier version to accept the updated policy.
import { ShieldCheck } from "lucide-react";
import { useEffect, useState } from "react";
import { LegalDocumentDialog } from "../account";
import { acceptAndRecordConsent, acceptTerms, hasAnyAcceptance, PolicyUpdateNotice, useTermsAccepted } from "../services/cloud";
import { bilingual_text, useUiLanguage } from "../base/i18n";
import { policyBannerShown, policyOnReady } from "./policy";

export interface PolicyUpdateBannerProps {
  /** Settings are initialised and the conversations loaded. */
  ready: boolean;
  /** The existing-user rule holds, or a cloud sign-in is being restored. */
  existingUser: boolean;
  /** Listening, the mock interview, or a cloud sign-in being restored. */
  paused: boolean;
}

export function PolicyUpdateBanner({ ready, existingUser, paused }: PolicyUpdateBannerProps) {
  const language = useUiLanguage();
  const accepted = useTermsAccepted();
  const [armed, setArmed] = useState(false);
  const [later, setLater] = useState(false);
  const [reading, setReading] = useState(false);

  useEffect(() => {
    if (!ready || armed) return;
    if (policyOnReady({ anyAcceptance: hasAnyAcceptance(), existingUser }) === "accept") acceptTerms();
    setArmed(true);
  }, [ready, armed, existingUser]);

  useEffect(() => {
    if (paused) setReading(false);
  }, [paused]);

  if (!policyBannerShown({ armed, accepted, later, paused })) return null;
  const en = language === "en";
  const title = en ? PolicyUpdateNotice.titleEn : PolicyUpdateNotice.titleZh;
  const summary = en ? PolicyUpdateNotice.summaryEn : PolicyUpdateNotice.summaryZh;
  const gap = en ? " " : "";
  // Compact, so the window keeps its room: the label and the buttons on one line, the notice
  // clamped to two lines under them ("Read policy" shows the whole document).
  return (
    <div
      data-testid="policy-banner"
      role="region"
      aria-label={bilingual_text("政策更新", "Policy update")}
      className="border-b border-fg/10 bg-accent/10 px-3 py-1.5 text-xs text-neutral-200"
    >
      <div className="flex items-center gap-2">
        <ShieldCheck size={14} className="shrink-0 text-accent-soft" aria-hidden />
        <span className="min-w-0 flex-1 truncate font-medium text-accent-soft">{bilingual_text("政策更新", "Policy update")}</span>
        <button type="button" className="shrink-0 underline underline-offset-2" onClick={() => setReading(true)}>
          {bilingual_text("查看全文", "Read policy")}
        </button>
        <button type="button" className="shrink-0 underline underline-offset-2" onClick={() => setLater(true)}>
          {bilingual_text("稍后", "Later")}
        </button>
        <button
          type="button"
          className="shrink-0 rounded bg-main px-2 py-0.5 font-medium text-main-fg hover:bg-main-hover"
          onClick={() => void acceptAndRecordConsent()}
        >
          {bilingual_text("同意更新", "Accept")}
        </button>
      </div>
      <p data-testid="policy-notice" className="mt-1 line-clamp-2 text-neutral-300" title={title + gap + summary}>
        <span className="font-medium text-neutral-50">{title}</span>
        {gap + summary}
      </p>
      <LegalDocumentDialog doc={reading ? PolicyUpdateNotice.doc : undefined} onClose={() => setReading(false)} />
    </div>
  );
}
