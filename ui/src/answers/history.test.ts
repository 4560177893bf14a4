import { describe, expect, it } from "vitest";
import type { ChatMessage } from "../services/providers";
import { summarizeAnswer, trimHistory } from "./history";

const user = (content: ChatMessage["content"]): ChatMessage => ({ role: "user", content });
const assistant = (content: string): ChatMessage => ({ role: "assistant", content });

describe("summarizeAnswer", () => {
  it.each([
    ["first line only", "\n  **我做过 OTA**  \n后面的细节", "**我做过 OTA**"],
    [
      "bold parts of bullets",
      "**开口**\n- **双分区** 升级失败回滚\n- 没有加粗\n* **签名** 校验 **加密**",
      "**开口**\n（讲过：双分区、签名、加密）",
    ],
    ["an example line", "开口\n例：我们把失败率 降到 0，之后再也没有回滚过。", "开口\n（讲过：我们把失败率 降到 0，之后再也没有回滚过。）"],
    [
      "both parts, example cut to 80 characters",
      `Lead\n• **Rollback** on failure\nFor example: ${"x".repeat(100)}`,
      `Lead\n（讲过：Rollback；${"x".repeat(80)}）`,
    ],
    ["a bold part outside a bullet is not a point", "Lead\n**not a bullet**\n-**no space**", "Lead"],
    ["an empty answer", "\n \n", ""],
  ])("%s", (_name, text, summary) => {
    expect(summarizeAnswer(text)).toBe(summary);
  });
});

describe("trimHistory", () => {
  const conversation = (questions: number) =>
    Array.from({ length: questions }, (_, i) => [user(`q${i + 1}`), assistant(`**a${i + 1}**\n- **点${i + 1}** 说明`)]).flat();

  it("keeps the last six questions with what followed them, answers summarised", () => {
    const sent = trimHistory(conversation(10), 6);
    expect(sent).toHaveLength(12);
    expect(sent[0]).toEqual({ role: "user", content: "<question>q5</question>" });
    expect(sent[1]).toEqual({ role: "assistant", content: "**a5**\n（讲过：点5）" });
    expect(sent.at(-1)).toEqual({ role: "assistant", content: "**a10**\n（讲过：点10）" });
    expect(trimHistory(conversation(3), 6)).toHaveLength(6);
  });

  it("cuts long questions, joins text parts and leaves already wrapped questions alone", () => {
    const sent = trimHistory(
      [
        user("长".repeat(1600)),
        user([
          { type: "text", text: "part one" },
          { type: "image_url", image_url: { url: "data:image/png;base64,AAAA" } },
          { type: "text", text: "part two" },
        ]),
        user("<question>already</question>"),
      ],
      6,
    );
    expect(sent.map((m) => m.content)).toEqual([
      `<question>${"长".repeat(1500)}…</question>`,
      "<question>part one\npart two</question>",
      "<question>already</question>",
    ]);
  });

  it("keeps the first 6000 characters of the last answer only when it holds code", () => {
    const code = "Use a map.\n```python\n" + "x = 1\n".repeat(1200) + "```";
    const sent = trimHistory([user("q1"), assistant(code), user("q2"), assistant(code)], 6);
    expect(sent[1].content).toBe("Use a map.");
    expect(sent[3].content).toBe(code.slice(0, 6000));

    const plainLast = trimHistory([user("q1"), assistant(code), user("q2"), assistant("Plain\nanswer")], 6);
    expect(plainLast.map((m) => m.content)).toEqual(["<question>q1</question>", "Use a map.", "<question>q2</question>", "Plain"]);
  });
});
