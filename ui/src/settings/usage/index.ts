// The operators' usage dashboard over the cloud service's statistics.
export { UsageDashboard, type UsageDashboardProps } from "./UsageDashboard";
export { formatCost, percentage, dayLabel } from "./format";
export { PERIODS, type AdminStats, type DailyUsage, type ModelUsage, type TopUser, type FeedbackItem, type Period } from "./types";
