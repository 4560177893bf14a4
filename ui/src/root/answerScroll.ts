// The scroll hotkeys move the first area marked as the answer scroll area: the workspace's main
// area in the overlay, the chat column otherwise.
import { ANSWER_SCROLL_ATTRIBUTE } from "../answers/answerView";

export const ANSWER_SCROLL_SELECTOR = `[${ANSWER_SCROLL_ATTRIBUTE}]`;
const STEP = 0.8;

/** Scrolls by `direction` x 0.8 of the area's visible height. */
export function scrollAnswer(direction: -1 | 1, root: ParentNode = document): void {
  const area = root.querySelector<HTMLElement>(ANSWER_SCROLL_SELECTOR);
  if (area) area.scrollTop += direction * STEP * area.clientHeight;
}
