import type { Components } from "react-markdown";
import { GfmMarkdown } from "./GfmMarkdown";
import { MarkdownImage, MarkdownLink } from "./MarkdownParts";

// Chat replies outside a live scenario. Raw HTML stays text: no raw-HTML plugin is ever added.
const components: Components = {
  p: ({ children }) => <p className="my-1.5 first:mt-0 last:mb-0">{children}</p>,
  ul: ({ children }) => <ul className="my-1.5 list-disc pl-5">{children}</ul>,
  ol: ({ children }) => <ol className="my-1.5 list-decimal pl-5">{children}</ol>,
  blockquote: ({ children }) => <blockquote className="my-1.5 border-l-2 border-fg/20 pl-3 text-neutral-300">{children}</blockquote>,
  pre: ({ children }) => <>{children}</>,
  code: ({ className, children }) =>
    /language-/.test(className ?? "") ? (
      <pre className="hud-scroll my-1.5 overflow-x-auto rounded-sm bg-inset px-3 py-2 font-mono text-[85%]">
        <code className={className}>{children}</code>
      </pre>
    ) : (
      <code className="rounded bg-inset-soft px-1 font-mono text-[90%]">{children}</code>
    ),
  img: ({ src, alt }) => <MarkdownImage src={src} alt={alt} />,
  a: ({ href, children }) => <MarkdownLink href={href}>{children}</MarkdownLink>,
};

export function MessageMarkdown({ text }: { text: string }) {
  return <GfmMarkdown text={text} components={components} />;
}
