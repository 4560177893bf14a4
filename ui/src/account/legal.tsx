import { createContext, useContext, type ComponentType } from "react";
import { bilingual_text, useUiLanguage } from "../base/i18n";
import { LegalDocumentDialog, type LegalDocumentDialogProps } from "./LegalDocumentDialog";
import type { LegalDoc } from "./legalDocuments";

export type { LegalDoc, LegalDocumentDialogProps };

export interface LegalLinksProps {
  onOpen: (doc: LegalDoc) => void;
}

/** "Terms of Service and Privacy Policy", each half opening its document. */
export function LegalLinks({ onOpen }: LegalLinksProps) {
  useUiLanguage();
  const link = "text-accent-soft hover:text-accent-softer underline-offset-2 hover:underline";
  return (
    <span>
      <button type="button" className={link} onClick={() => onOpen("terms")}>
        {bilingual_text("《服务条款》", "Terms of Service")}
      </button>
      {/* Darker than the grey around it: the glass panels show what lies behind them. */}
      <span className="text-neutral-300">{bilingual_text("和", " and ")}</span>
      <button type="button" className={link} onClick={() => onOpen("privacy")}>
        {bilingual_text("《隐私政策》", "Privacy Policy")}
      </button>
    </span>
  );
}

/** The legal views the account screens show; tests may replace them through `LegalViewsProvider`. */
export interface LegalViews {
  LegalLinks: ComponentType<LegalLinksProps>;
  LegalDocumentDialog: ComponentType<LegalDocumentDialogProps>;
}

const LegalViewsContext = createContext<LegalViews>({ LegalLinks, LegalDocumentDialog });

export const LegalViewsProvider = LegalViewsContext.Provider;

export function useLegalViews(): LegalViews {
  return useContext(LegalViewsContext);
}
