import type { KeyboardEvent } from "react";
import { bilingual_text } from "../../base/i18n";

/** A card that acts as a button: click, Enter or Space shows its answer in the chat column. */
export function focusCardProps(onFocus: () => void) {
  return {
    role: "button",
    tabIndex: 0,
    title: bilingual_text("在右侧查看这题的回答", "Show this answer on the right"),
    onClick: onFocus,
    onKeyDown: (e: KeyboardEvent) => {
      if (e.key !== "Enter" && e.key !== " ") return;
      e.preventDefault();
      onFocus();
    },
  } as const;
}
