/** Up to this many screenshots go to the model as images; more are first read page by page. */
export const MAX_DIRECT_IMAGES = 3;
/** The page collector refuses more pages than this for one problem. */
export const MAX_PAGES = 8;
/** Pages read at the same time. */
export const PAGE_READERS = 2;
export const PAGE_READ_MAX_TOKENS = 3000;
export const PAGE_READ_IDLE_MS = 45_000;
export const SOLVE_MAX_TOKENS = 4000;
export const SOLVE_TEMPERATURE = 0.2;
