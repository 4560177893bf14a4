const FENCE_LINE = /^[ \t]*```/;

/** True when the text has an odd number of fence lines, i.e. it stops inside a code block. */
export function hasOpenCodeBlock(text: string): boolean {
  return text.split("\n").filter((line) => FENCE_LINE.test(line)).length % 2 === 1;
}

// A continuation that starts with a fence line carrying a language tag reopens a block the
// answer is already inside; that line is dropped.
const REOPENED_FENCE = /^\s*```[A-Za-z0-9_+#-]+[ \t]*\r?\n/;
const SHORT_FENCE_LINE = 24;

/**
 * Holds back the start of a continuation until it can tell whether the model reopened the
 * code block, then releases the text without the repeated fence line.
 */
export class FenceGuard {
  private held = "";
  private open: boolean;

  constructor(active: boolean) {
    this.open = active;
  }

  /** The text to show now (possibly empty). */
  push(piece: string): string {
    if (!this.open) return piece;
    this.held += piece;
    if (!this.ready()) return "";
    return this.flush();
  }

  /** Whatever is still held back, at the end of the stream. */
  flush(): string {
    if (!this.open) return "";
    this.open = false;
    const text = this.held.replace(REOPENED_FENCE, "");
    this.held = "";
    return text;
  }

  private ready(): boolean {
    const start = this.held.replace(/^\s+/, "");
    if (start === "") return false;
    const shortFence = !start.includes("\n") && start.startsWith("`") && start.length < SHORT_FENCE_LINE;
    return !shortFence;
  }
}
