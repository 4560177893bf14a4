/**
 * Marks the element the answer-scrolling hotkeys scroll: the workspace's main area in the
 * overlay, the chat column otherwise. The root scrolls the first element that carries it.
 */
export const ANSWER_SCROLL_ATTRIBUTE = "data-answer-scroll";
