import { MAX_PAGES } from "..";
import type { CaptureScreenshot } from "./capture";
import type { ScreenshotPagesStore } from "./pageStore";
import {
  duplicatePageText,
  labelSeparator,
  pageLimitText,
  redoLimitText,
  screenshotLabel,
  solveInstructionText,
  unchangedScreenText,
} from "./texts";

const TITLE_CHARS = 40;

export interface ScreenshotSendOptions {
  images: readonly string[];
  displayQuestion: string;
  onStarted: () => void;
}

/** What the flow needs of the application root; getters are read at the moment of each action. */
export interface ScreenshotFlowDeps {
  pages: ScreenshotPagesStore;
  capture: CaptureScreenshot;
  sendMessage(input: string, options: ScreenshotSendOptions): Promise<boolean> | unknown;
  onError(text: string): void;
  /** Whether the current scenario is a live one; otherwise the interview scenario is switched to. */
  inLiveScenario(): boolean;
  switchToInterview(): void;
  openLivePanel(): void;
  /** The question box text when the chat column is visible, "" in the overlay. */
  extraText(): string;
  clearQuestionBox(): void;
  downscale(file: File): Promise<string>;
}

export interface ScreenshotFlow {
  addPageChecked(image: string): boolean;
  solveScreenshots(images: readonly string[], extra?: string, title?: string): void;
  screenshotAndSolve(): Promise<void>;
  capturePage(): Promise<void>;
  extendLastProblem(): Promise<void>;
  solveCollected(extra?: string): void;
  pasteImages(files: readonly File[]): Promise<void>;
}

function shortTitle(title: string): string {
  const chars = Array.from(title);
  return chars.length > TITLE_CHARS ? chars.slice(0, TITLE_CHARS).join("") + "…" : title;
}

export function createScreenshotFlow(deps: ScreenshotFlowDeps): ScreenshotFlow {
  const { pages } = deps;
  const lastOf = <T>(list: readonly T[]): T | undefined => list[list.length - 1];

  const addPageChecked = (image: string): boolean => {
    const result = pages.addPage(image);
    if (result === "full") {
      deps.onError(pageLimitText());
      return false;
    }
    if (result === "duplicate") deps.onError(duplicatePageText());
    return true;
  };

  const solveScreenshots = (images: readonly string[], extraText = "", title = ""): void => {
    if (images.length === 0) return;
    if (!deps.inLiveScenario()) deps.switchToInterview();
    const extra = extraText.trim();
    const short = shortTitle(title);
    const label = screenshotLabel(images.length);
    const shown = extra || short ? label + labelSeparator() + (extra || short) : label;
    const input = extra ? `${solveInstructionText()}\n${extra}` : solveInstructionText();
    const sent = [...images];
    // Pages and lastImages change only once the answer has started, so a refused send keeps them.
    void deps.sendMessage(input, {
      images: sent,
      displayQuestion: shown,
      onStarted: () => {
        pages.markSent(sent);
        if (extra) deps.clearQuestionBox();
      },
    });
  };

  const solveCollected = (extra: string = deps.extraText()): void => {
    solveScreenshots(pages.pendingImages(), extra);
  };

  const screenshotAndSolve = async (): Promise<void> => {
    const shot = await deps.capture();
    if (!shot) return;
    deps.openLivePanel();
    const collected = pages.pendingImages();
    if (collected.length === 0) {
      solveScreenshots([shot.dataUrl], "", shot.title);
      return;
    }
    if (shot.dataUrl !== lastOf(collected) && !addPageChecked(shot.dataUrl)) return;
    solveScreenshots(pages.pendingImages(), "", shot.title);
  };

  const capturePage = async (): Promise<void> => {
    const shot = await deps.capture();
    if (shot) addPageChecked(shot.dataUrl);
  };

  const extendLastProblem = async (): Promise<void> => {
    const { lastImages, pages: collected } = pages.getState();
    if (lastImages.length === 0 || collected.length > 0) return;
    if (lastImages.length >= MAX_PAGES) {
      deps.onError(redoLimitText());
      return;
    }
    const shot = await deps.capture();
    if (!shot) return;
    if (shot.dataUrl === lastOf(lastImages)) {
      deps.onError(unchangedScreenText());
      return;
    }
    solveScreenshots([...lastImages, shot.dataUrl], "", shot.title);
  };

  const pasteImages = async (files: readonly File[]): Promise<void> => {
    for (const file of files) {
      let image: string;
      try {
        image = await deps.downscale(file);
      } catch (error) {
        deps.onError(error instanceof Error ? error.message : String(error));
        return;
      }
      if (!addPageChecked(image)) return;
    }
  };

  return { addPageChecked, solveScreenshots, screenshotAndSolve, capturePage, extendLastProblem, solveCollected, pasteImages };
}
