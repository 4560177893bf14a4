import type { Components } from "react-markdown";
import { deferredModule, useDeferredModule } from "../../base/lib";

/** The Markdown renderer, run on first use or once the first screen has painted (App starts it). */
export const markdownRenderer = deferredModule(() => import("./gfm"));

/**
 * `text` as GitHub-flavoured Markdown, drawn with `components`. Until the renderer has loaded, a
 * moment after start, the text shows as it is.
 */
export function GfmMarkdown({ text, components }: { text: string; components: Components }) {
  const renderer = useDeferredModule(markdownRenderer);
  if (!renderer) return <p className="whitespace-pre-wrap">{text}</p>;
  const { Markdown, remarkGfm } = renderer;
  return (
    <Markdown remarkPlugins={[remarkGfm]} components={components}>
      {text}
    </Markdown>
  );
}
