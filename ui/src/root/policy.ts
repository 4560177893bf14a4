// When the policy-update banner is offered. A new user accepts the current terms by using the
// program (sign-in states them too), so only someone who used an earlier version is asked.

/** What happens once settings and conversations are loaded: accept silently, or offer the banner. */
export function policyOnReady(inputs: { anyAcceptance: boolean; existingUser: boolean }): "accept" | "offer" {
  return !inputs.anyAcceptance && !inputs.existingUser ? "accept" : "offer";
}

export interface PolicyBannerInputs {
  /** The first-ready decision has run. */
  armed: boolean;
  /** The current version is accepted. */
  accepted: boolean;
  /** "Later" was pressed in this page load. */
  later: boolean;
  /** Listening, the mock interview, or a cloud sign-in being restored. */
  paused: boolean;
}

export function policyBannerShown({ armed, accepted, later, paused }: PolicyBannerInputs): boolean {
  return armed && !accepted && !later && !paused;
}
