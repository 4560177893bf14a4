export interface TextPart {
  type: "text";
  text: string;
}
export interface ImagePart {
  type: "image_url";
  image_url: { url: string };
}
export type ContentPart = TextPart | ImagePart;
export type MessageContent = string | ContentPart[];

export interface ChatMessage {
  role: "system" | "user" | "assistant";
  content: MessageContent;
}

/** The text of a message's content; for a part list, its text parts joined by line breaks. */
export function contentText(content: MessageContent): string {
  if (typeof content === "string") return content;
  return content
    .filter((p): p is TextPart => p.type === "text")
    .map((p) => p.text)
    .join("\n");
}

export function hasImage(content: MessageContent): boolean {
  return typeof content !== "string" && content.some((p) => p.type === "image_url");
}

const asParts = (content: MessageContent): ContentPart[] => (typeof content === "string" ? [{ type: "text", text: content }] : content);

/**
 * One leading system message, then the rest with blanks dropped and neighbours of the same
 * role merged: some services reject two user messages in a row.
 */
export function normalizeMessages(messages: readonly ChatMessage[]): ChatMessage[] {
  const system = messages
    .filter((m) => m.role === "system")
    .map((m) => contentText(m.content))
    .filter((text) => text.trim() !== "");
  const out: ChatMessage[] = system.length ? [{ role: "system", content: system.join("\n") }] : [];
  for (const message of messages) {
    if (message.role === "system") continue;
    if (contentText(message.content).trim() === "" && !hasImage(message.content)) continue;
    const previous = out[out.length - 1];
    if (previous && previous.role === message.role) {
      previous.content =
        typeof previous.content === "string" && typeof message.content === "string"
          ? previous.content + "\n" + message.content
          : [...asParts(previous.content), ...asParts(message.content)];
      continue;
    }
    out.push({
      role: message.role,
      content: typeof message.content === "string" ? message.content : [...message.content],
    });
  }
  return out;
}
