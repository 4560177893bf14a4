import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { CodeBlock } from "./CodeBlock";

// react-markdown shows raw HTML as text unless a raw-HTML plugin is added; none ever is.
const components: Components = {
  pre: ({ children }) => <CodeBlock>{children}</CodeBlock>,
  a: ({ href, children }) => (
    <a href={href} target="_blank" rel="noreferrer noopener" className="text-accent-soft hover:text-accent-softer">
      {children}
    </a>
  ),
};

/** An answer that does not fit the card's structure, as GitHub-flavoured Markdown. */
export function AnswerMarkdown({ text }: { text: string }) {
  return (
    <div className="prose-hud">
      <Markdown remarkPlugins={[remarkGfm]} components={components}>
        {text}
      </Markdown>
    </div>
  );
}
