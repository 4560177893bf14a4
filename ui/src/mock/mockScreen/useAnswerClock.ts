import { useEffect, useState } from "react";

export const CLOCK_REFRESH_MS = 500;

/** The current time, refreshed twice a second only while `running`. */
export function useAnswerClock(running: boolean, now: () => number = Date.now): number {
  const [time, setTime] = useState(now);
  useEffect(() => {
    if (!running) return;
    setTime(now());
    const timer = setInterval(() => setTime(now()), CLOCK_REFRESH_MS);
    return () => clearInterval(timer);
  }, [running, now]);
  return time;
}
