// The "copied" tick a copy button shows for a moment after a successful copy.
import { useEffect, useState } from "react";

const CONFIRM_MS = 2000;

/** True for two seconds after `markCopied()`. */
export function useCopiedFlag(): [copied: boolean, markCopied: () => void] {
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), CONFIRM_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  return [copied, () => setCopied(true)];
}
