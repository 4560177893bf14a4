import { bridge } from "./bridge";
import builtIn from "../../../../config/deployment.json";

/** Where this build's network peers live. The shell hands them over; tests point them at 127.0.0.1. */
export interface DeploymentSettings {
  /** Hosted backend project URL (https). */
  backendUrl: string;
  /** Publishable (public) key of the hosted backend. */
  backendPublishableKey: string;
  supportEmail: string;
  /** API roots of the model providers, without a trailing slash. */
  providers: {
    deepseek: string;
    siliconflow: string;
    gemini: string;
    groq: string;
    openai: string;
  };
  /** Address of the phone companion page; the pairing key goes after it in the fragment. */
  phonePageBase: string;
  updaterEndpoint: string;
  updaterPubkey: string;
}

/** The shell's settings when inside it; the built-in defaults in a plain browser. */
export function deploymentSettings(): DeploymentSettings {
  const fromShell = bridge()?.settings as Partial<DeploymentSettings> | undefined;
  const base = builtIn as DeploymentSettings;
  if (!fromShell) return base;
  return { ...base, ...fromShell, providers: { ...base.providers, ...(fromShell.providers ?? {}) } };
}
