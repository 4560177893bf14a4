// The Markdown renderer and its GitHub extensions; loaded only through `markdownRenderer`.
export { default as Markdown } from "react-markdown";
export { default as remarkGfm } from "remark-gfm";
