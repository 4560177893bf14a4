// The strip that asks someone who used an earlier version to accept the updated policy.
import { ShieldCheck } from "lucide-react";
import { useEffect, useState } from "react";
import { LegalDocumentDialog } from "../account";
import { acceptAndRecordConsent, acceptTerms, hasAnyAcceptance, PolicyUpdateNotice, useTermsAccepted } from "../cloud";
import { bilingual_text, useUiLanguage } from "../i18n";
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
  return (
    <div data-testid="policy-banner" role="region" aria-label={bilingual_text("政策更新", "Policy update")} className="flex items-start gap-2 border-b border-fg/10 bg-accent/10 px-3 py-2 text-xs text-neutral-200">
      <ShieldCheck size={14} className="mt-0.5 shrink-0 text-accent-soft" aria-hidden />
      <div className="min-w-0 flex-1">
        <p className="font-medium text-neutral-50">
          <span className="mr-1 text-accent-soft">{bilingual_text("政策更新", "Policy update")}</span>
          {en ? PolicyUpdateNotice.titleEn : PolicyUpdateNotice.titleZh}
        </p>
        <p className="mt-0.5 text-neutral-300">{en ? PolicyUpdateNotice.summaryEn : PolicyUpdateNotice.summaryZh}</p>
        <div className="mt-1.5 flex flex-wrap gap-2">
          <button type="button" className="underline underline-offset-2" onClick={() => setReading(true)}>
            {bilingual_text("查看全文", "Read policy")}
          </button>
          <button type="button" className="underline underline-offset-2" onClick={() => setLater(true)}>
            {bilingual_text("稍后", "Later")}
          </button>
          <button type="button" className="bg-main rounded bg-main px-2 py-0.5 font-medium text-main-fg hover:bg-main-hover" onClick={() => void acceptAndRecordConsent()}>
            {bilingual_text("同意更新", "Accept")}
          </button>
        </div>
      </div>
      <LegalDocumentDialog doc={reading ? PolicyUpdateNotice.doc : undefined} onClose={() => setReading(false)} />
    </div>
  );
}
