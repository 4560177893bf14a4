import type { ReactNode } from "react";
import { bilingual_text, countLabel } from "../base/i18n";
import { Group, LinkRow } from "./parts";

interface AccountSectionProps {
  /** The cloud account view. */
  account: ReactNode;
  savedKeys: number;
  onOpenKeys: () => void;
}

/** The cloud account, and the way to one's own keys instead. */
export function AccountSection({ account, savedKeys, onOpenKeys }: AccountSectionProps) {
  return (
    <>
      {account}
      <Group
        footer={bilingual_text(
          "不想用 Zorv 云，也可以在「AI 与 API Key」里改用自己的 Key，不限时长。",
          "Prefer your own keys? Switch under AI & API keys — no time limit.",
        )}
      >
        <LinkRow
          label={bilingual_text("AI 与 API Key", "AI & API keys")}
          onClick={onOpenKeys}
          value={bilingual_text("已保存 " + savedKeys + " 个 Key", countLabel(savedKeys, "key") + " saved")}
        />
      </Group>
    </>
  );
}
