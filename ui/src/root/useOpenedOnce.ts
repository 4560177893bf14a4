import { useState } from "react";

/**
 * True from the first render in which `open` holds, and from then on: a dialog is rendered only
 * once it has been opened, and then stays mounted so that it can animate out when it closes.
 */
export function useOpenedOnce(open: boolean): boolean {
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  return opened || open;
}
