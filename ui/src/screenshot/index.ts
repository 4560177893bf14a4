// Solving problems shown in screenshots or pasted as long written text.
export { buildScreenRequest } from "./screenRequest";
export { readPages, type ReadPagesOptions, type StreamChat } from "./readPages";
export { isWrittenQuestion } from "./written";
export { SCREEN_RULES, LONG_PROBLEM_RULES, PAGE_READING_PROMPT, screenRules } from "./prompts";
export {
  MAX_DIRECT_IMAGES,
  MAX_PAGES,
  PAGE_READERS,
  PAGE_READ_MAX_TOKENS,
  PAGE_READ_IDLE_MS,
  SOLVE_MAX_TOKENS,
  SOLVE_TEMPERATURE,
} from "./constants";
