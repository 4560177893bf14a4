import { Handshake, Headphones, MessageCircle, Target, type LucideProps } from "lucide-react";

const ICONS = {
  interview: Target,
  meeting: Handshake,
  "customer-service": Headphones,
} as const;

/** The icon of a scenario; "general" and unknown values get a speech bubble. */
export function ScenarioIcon({ mode, ...iconProps }: { mode: string } & LucideProps) {
  const Icon = ICONS[mode as keyof typeof ICONS] ?? MessageCircle;
  return <Icon aria-hidden {...iconProps} />;
}
