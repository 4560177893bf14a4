import type { Components } from "react-markdown";
import { GfmMarkdown } from "./GfmMarkdown";
import { MarkdownImage, MarkdownLink } from "./MarkdownParts";
import { CodeBlock } from "./CodeBlock";

// react-markdown shows raw HTML as text unless a raw-HTML plugin is added; none ever is.
const components: Components = {
  pre: ({ children }) => <CodeBlock>{children}</CodeBlock>,
  img: ({ src, alt }) => <MarkdownImage src={src} alt={alt} />,
  a: ({ href, children }) => <MarkdownLink href={href}>{children}</MarkdownLink>,
};

/** An answer that does not fit the card's structure, as GitHub-flavoured Markdown. */
export function AnswerMarkdown({ text }: { text: string }) {
  return (
    <div className="prose-hud">
      <GfmMarkdown text={text} components={components} />
    </div>
  );
}
