// The viewer of the Terms of Service and the Privacy Policy: above every other dialog, in either
// language, closed by Escape (before any other handler), the backdrop or its close button.
import { useState } from "react";
import type { Components } from "react-markdown";
import { bilingual_text, uiLanguage, useUiLanguage } from "../base/i18n";
import { Dialog, DialogHeader } from "../base/lib";
import { GfmMarkdown } from "../answers/answerView";
import { isInShell, openUrl } from "../base/native";
import { LegalDocuments, type LegalDoc, type LegalLanguage } from "./legalDocuments";

export interface LegalDocumentDialogProps {
  /** The document shown; nothing hides the viewer. */
  doc: LegalDoc | undefined;
  onClose: () => void;
}

// The dialog's header carries the title, so the text's own level-1 heading is left out and the
// sections sit one level lower than written.
const components: Components = {
  h1: () => null,
  h2: ({ children }) => <h3 className="mt-4 mb-1.5 text-sm font-semibold text-neutral-50">{children}</h3>,
  h3: ({ children }) => <h4 className="mt-3 mb-1 text-[13px] font-semibold text-neutral-100">{children}</h4>,
  p: ({ children }) => <p className="my-1.5">{children}</p>,
  ul: ({ children }) => <ul className="my-1.5 list-disc pl-5">{children}</ul>,
  ol: ({ children }) => <ol className="my-1.5 list-decimal pl-5">{children}</ol>,
  table: ({ children }) => (
    // Focusable, so the keyboard can scroll a table wider than the dialog.
    <div
      data-testid="legal-table"
      tabIndex={0}
      role="region"
      aria-label={bilingual_text("表格（可左右滚动）", "Table (scrolls sideways)")}
      className="hud-scroll my-2 overflow-x-auto"
    >
      <table className="min-w-[32rem] border-collapse text-xs">{children}</table>
    </div>
  ),
  th: ({ children }) => <th className="border border-fg/12 px-2 py-1 text-left font-semibold">{children}</th>,
  td: ({ children }) => <td className="border border-fg/12 px-2 py-1 align-top">{children}</td>,
  a: ({ href, children }) => (
    <a
      href={href}
      target="_blank"
      rel="noreferrer noopener"
      className="text-accent-soft hover:text-accent-softer"
      onClick={(event) => {
        // Inside the shell a link goes to the desktop's own handler (mail program, browser).
        if (!isInShell() || !href) return;
        event.preventDefault();
        void openUrl(href).catch(() => {});
      }}
    >
      {children}
    </a>
  ),
};

export function LegalDocumentDialog({ doc, onClose }: LegalDocumentDialogProps) {
  useUiLanguage();
  const [language, setLanguage] = useState<LegalLanguage>(uiLanguage);
  const [shownDoc, setShownDoc] = useState<LegalDoc | undefined>(undefined);
  // Each opening starts in the interface's language; set during render so the other one never flashes.
  if (doc !== shownDoc) {
    setShownDoc(doc);
    if (doc) setLanguage(uiLanguage());
  }

  if (!doc) return null;

  const legal = LegalDocuments[doc];
  const title = legal.title[language];
  const choice = (value: LegalLanguage, label: string) => (
    <button
      type="button"
      aria-pressed={language === value}
      onClick={() => setLanguage(value)}
      className={`rounded px-2 py-0.5 text-xs ${language === value ? "bg-main text-main-fg" : "text-neutral-300 hover:bg-fg/10"}`}
    >
      {label}
    </button>
  );

  return (
    <Dialog
      open
      onClose={onClose}
      layer={100001}
      backdrop="bg-scrim/70 p-3 dim-blur"
      backdropTestId="legal-backdrop"
      className="flex max-h-full w-full max-w-[36rem] flex-col p-4"
      panelAttributes={{ "data-testid": "legal-dialog", "data-doc": doc, lang: language }}
    >
      <DialogHeader
        title={title}
        className="mb-2 flex items-center gap-2"
        titleClassName="min-w-0 flex-1 truncate text-base font-semibold text-neutral-50"
        close={{
          label: bilingual_text("关闭" + legal.title.zh, "Close " + legal.title.en),
          title: bilingual_text("关闭", "Close"),
          className: "rounded p-1 text-neutral-300 hover:bg-fg/10",
        }}
      >
        {choice("zh", "中文")}
        {choice("en", "English")}
      </DialogHeader>
      <div data-testid="legal-body" className="hud-scroll min-h-0 flex-1 overflow-y-auto pr-1 text-[13px] leading-relaxed text-neutral-200">
        <GfmMarkdown text={legal.text[language]} components={components} />
      </div>
    </Dialog>
  );
}
