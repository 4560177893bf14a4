/** The hosted backend's usage statistics for one period, as the dashboard receives them. */
export interface AdminStats {
  days: number;
  /** The time zone in which the backend cuts days. */
  timezone: string;
  totals: {
    users: number;
    active1d: number;
    active7d: number;
    active30d: number;
    sttMinutes: number;
    costUsd: number | null;
  };
  /** Oldest day first. */
  daily: DailyUsage[];
  models: ModelUsage[];
  topUsers: TopUser[];
  feedback: FeedbackItem[];
}

export interface DailyUsage {
  /** "YYYY-MM-DD". */
  day: string;
  activeUsers: number;
  newUsers: number;
  sttMinutes: number;
  /** Answer and classification requests. */
  chatRequests: number;
  /** All model requests. */
  requests: number;
  errors: number;
  /** Requests refused with status 429. */
  limited: number;
  /** Requests served by a fallback model. */
  fellBack: number;
  costUsd: number | null;
  /** A model without a price entered the cost. */
  costUnpriced: boolean;
}

export interface ModelUsage {
  vendor: string;
  model: string;
  requests: number;
  errors: number;
  sttMinutes: number;
  inputTokens: number;
  outputTokens: number;
  p50LatencyMs: number | null;
  p95LatencyMs: number | null;
  costUsd: number | null;
}

export interface TopUser {
  userId: string;
  email: string | null;
  sttMinutes: number;
  requests: number;
  balanceMinutes: number;
  lastSeen: string | number;
}

export interface FeedbackItem {
  id: number | string;
  /** Null once the account was deleted. */
  email: string | null;
  appVersion: string | null;
  createdAt: string | number;
  message: string;
}

export const PERIODS = [7, 14, 30] as const;
export type Period = (typeof PERIODS)[number];
