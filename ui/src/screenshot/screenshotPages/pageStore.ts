import { useSyncExternalStore } from "react";
import { ListenerSet } from "../../base/lib";
import { MAX_PAGES } from "..";

/** One captured or pasted page of a problem. */
export interface ScreenshotPage {
  id: string;
  /** A JPEG data URL. */
  image: string;
}

export type AddPageResult = "added" | "duplicate" | "full";

export interface ScreenshotPagesState {
  /** The pages collected for the next question, in order. */
  pages: readonly ScreenshotPage[];
  /** The images of the last screenshot question that was sent. */
  lastImages: readonly string[];
}

const EMPTY: ScreenshotPagesState = { pages: [], lastImages: [] };

/**
 * The pages of the problem being collected and the images of the last one sent. Reads go to the
 * current state, so callbacks created before a change still see the latest pages.
 */
export class ScreenshotPagesStore {
  private state = EMPTY;
  private readonly listeners = new ListenerSet();

  constructor(private readonly randomId: () => string = () => crypto.randomUUID()) {}

  subscribe = (listener: () => void): (() => void) => this.listeners.subscribe(listener);
  getState = (): ScreenshotPagesState => this.state;

  private set(next: ScreenshotPagesState): void {
    this.state = next;
    this.listeners.notify();
  }

  addPage = (image: string): AddPageResult => {
    const { pages } = this.state;
    // Only the previous page counts: scrolling back to an earlier screen is a legitimate page.
    if (pages.length > 0 && pages[pages.length - 1].image === image) return "duplicate";
    if (pages.length >= MAX_PAGES) return "full";
    this.set({ ...this.state, pages: [...pages, { id: this.randomId(), image }] });
    return "added";
  };

  removePage = (id: string): void => {
    this.set({ ...this.state, pages: this.state.pages.filter((page) => page.id !== id) });
  };

  clearPages = (): void => this.set({ ...this.state, pages: [] });

  markSent = (images: readonly string[]): void => this.set({ pages: [], lastImages: [...images] });

  resetPages = (): void => this.set(EMPTY);

  pendingImages = (): string[] => this.state.pages.map((page) => page.image);
}

export type UseScreenshotPagesResult = ScreenshotPagesState &
  Pick<ScreenshotPagesStore, "addPage" | "removePage" | "clearPages" | "markSent" | "resetPages" | "pendingImages">;

/** The page collection of a store as component state. */
export function useScreenshotPages(store: ScreenshotPagesStore): UseScreenshotPagesResult {
  const state = useSyncExternalStore(store.subscribe, store.getState, store.getState);
  return {
    ...state,
    addPage: store.addPage,
    removePage: store.removePage,
    clearPages: store.clearPages,
    markSent: store.markSent,
    resetPages: store.resetPages,
    pendingImages: store.pendingImages,
  };
}
