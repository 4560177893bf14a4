// Registers each hotkey group while it is active (inside the desktop shell only).
import { useGlobalShortcuts, useWindowToggleHotkey } from "../services/shortcuts";
import type { HotkeyGroup } from "./hotkeyGroups";

function Group({ group }: { group: HotkeyGroup }) {
  useGlobalShortcuts(group.actions, group.active);
  return null;
}

export function RootHotkeys({ groups }: { groups: readonly HotkeyGroup[] }) {
  useWindowToggleHotkey();
  return (
    <>
      {groups.map((group) => (
        <Group key={group.name} group={group} />
      ))}
    </>
  );
}
