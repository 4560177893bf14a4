// Elements shared by the two Markdown views of model output.
import { Image as ImageIcon } from "lucide-react";
import { createContext, useContext, type ReactNode } from "react";
import { bilingual_text } from "../../base/i18n";

const InsideLink = createContext(false);

/** A link; it opens in the desktop's browser (the shell's opener takes "_blank" clicks). */
export function MarkdownLink({ href, children }: { href?: string; children?: ReactNode }) {
  return (
    <a href={href} target="_blank" rel="noreferrer noopener" className="text-accent-soft hover:text-accent-softer">
      <InsideLink.Provider value={true}>{children}</InsideLink.Provider>
    </a>
  );
}

/**
 * A picture in model output, shown as its alt text with the address as a link. Drawing it would
 * fetch the address the moment the answer is shown, so a prompt-injected answer could send what
 * it contains to any host; the address is fetched only when the user clicks it, in the browser.
 */
export function MarkdownImage({ src, alt }: { src?: string; alt?: string }) {
  const insideLink = useContext(InsideLink);
  const label = alt?.trim() || bilingual_text("图片", "Image");
  return (
    <span data-testid="markdown-image" className="inline-flex max-w-full flex-wrap items-baseline gap-x-1 text-neutral-400">
      <ImageIcon size={12} aria-hidden className="shrink-0 self-center" />
      <span>{label}</span>
      {src &&
        (insideLink ? (
          // A picture used as a link: the surrounding link is the one to click.
          <span className="break-all">{src}</span>
        ) : (
          <a href={src} target="_blank" rel="noreferrer noopener" className="break-all text-accent-soft hover:text-accent-softer">
            {src}
          </a>
        ))}
    </span>
  );
}
