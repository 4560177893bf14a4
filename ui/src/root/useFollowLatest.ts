import { useState } from "react";

/** Calls `follow` during render whenever `count` grows: a new answer brings the overlay back to the latest. */
export function useFollowLatest(count: number, follow: () => void): void {
  const [seen, setSeen] = useState(count);
  if (count !== seen) {
    setSeen(count);
    if (count > seen) follow();
  }
}
