// Messages to the user about their stored data: it is being read again, or a damaged copy was
// kept aside. The root shows them in its error toast; those arriving before it listens wait.
import { bilingual_text } from "../i18n";

export type StoredDataKind = "settings" | "knowledge" | "history";

/** Notices shown within this long of each other are shown together. */
export const NOTICE_GROUP_MS = 5000;

type NoticeListener = (text: string) => void;
const listeners = new Set<NoticeListener>();
let recent: { text: string; at: number }[] = [];

/** Shows a notice (with the others of the last few seconds) to every listener. */
export function showNotice(text: string): void {
  const now = Date.now();
  recent = [...recent.filter((n) => now - n.at < NOTICE_GROUP_MS), { text, at: now }];
  const all = recent.map((n) => n.text).join(" ");
  for (const listener of listeners) listener(all);
}

/** Listens to notices; notices already shown and still recent are delivered at once. */
export function subscribeNotices(listener: NoticeListener): () => void {
  listeners.add(listener);
  const now = Date.now();
  const pending = recent.filter((n) => now - n.at < NOTICE_GROUP_MS);
  if (pending.length > 0) listener(pending.map((n) => n.text).join(" "));
  return () => {
    listeners.delete(listener);
  };
}

export function retryingNotice(kind: StoredDataKind): string {
  switch (kind) {
    case "settings":
      return bilingual_text(
        "暂时读不到你的设置，正在重试；现在做的修改会在读到后一并保存。",
        "Couldn’t read your settings yet; trying again. Changes you make now are saved as soon as that works.",
      );
    case "knowledge":
      return bilingual_text(
        "暂时读不到问答库，正在重试；现在做的修改会在读到后一并保存。",
        "Couldn’t read your answer libraries yet; trying again. Changes you make now are saved as soon as that works.",
      );
    case "history":
      return bilingual_text("暂时读不到历史记录，正在重试。", "Couldn’t read your history yet; trying again.");
  }
}

/** `name` is the file (or storage key) that now holds the damaged copy. */
export function keptAsideNotice(kind: StoredDataKind, name: string): string {
  switch (kind) {
    case "settings":
      return bilingual_text(
        `设置文件已损坏，已另存为 ${name}（在 Zorv 的数据文件夹中），设置已恢复默认。`,
        `Your settings file was damaged. It was kept as ${name} in Zorv’s data folder, and your settings were reset.`,
      );
    case "knowledge":
      return bilingual_text(
        `问答库文件已损坏，已另存为 ${name}（在 Zorv 的数据文件夹中），问答库从空白开始。`,
        `Your answer library file was damaged. It was kept as ${name} in Zorv’s data folder, and your libraries start empty.`,
      );
    case "history":
      return bilingual_text(
        `历史记录已损坏，已另存为 ${name}，历史记录从空白开始。`,
        `Your saved history was damaged. It was kept as ${name}, and your history starts empty.`,
      );
  }
}
