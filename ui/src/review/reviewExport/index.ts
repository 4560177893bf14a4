// Review reports as Markdown, for copying and downloading from the review dialog.
//   analysisMarkdown(report, dateLabel)  scoredMarkdown(report, dateLabel)
//   markdownFileName(dateLabel)  downloadMarkdown(text, fileName)
// The date label is the record's sessionSpanLabel.
export { analysisMarkdown } from "./analysisMarkdown";
export { scoredMarkdown } from "./scoredMarkdown";
export { markdownFileName, downloadMarkdown } from "./download";
