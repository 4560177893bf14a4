import { bilingual_text } from "../base/i18n";
import { Group, LinkRow, Row } from "./parts";
import type { ChildDialog } from "./state";

interface AboutSectionProps {
  version: string;
  isAdmin: boolean;
  onOpen: (child: ChildDialog) => void;
}

/** The version, feedback and, for administrators, the usage dashboard. */
export function AboutSection({ version, isAdmin, onOpen }: AboutSectionProps) {
  return (
    <Group>
      <Row label={bilingual_text("版本", "Version")}>
        <span data-testid="version">{version || "—"}</span>
      </Row>
      <LinkRow label={bilingual_text("问题反馈", "Feedback")} onClick={() => onOpen("feedback")} />
      {isAdmin && <LinkRow label={bilingual_text("运营看板", "Admin dashboard")} onClick={() => onOpen("dashboard")} />}
    </Group>
  );
}
