import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { UsageDashboard, type AdminStats } from "./index";
import type { DailyUsage } from "./types";

const day = (day: string, patch: Partial<DailyUsage> = {}): DailyUsage => ({
  day,
  activeUsers: 3,
  newUsers: 1,
  sttMinutes: 10,
  chatRequests: 8,
  requests: 10,
  errors: 0,
  limited: 0,
  fellBack: 0,
  costUsd: 0.5,
  costUnpriced: false,
  ...patch,
});

function stats(days: number, patch: Partial<AdminStats> = {}): AdminStats {
  return {
    days,
    timezone: "Asia/Shanghai",
    totals: { users: 120, active1d: 7, active7d: 30, active30d: 64, sttMinutes: 1234.6, costUsd: 0.004 },
    daily: [
      day("2026-12-29", { sttMinutes: 0, requests: 20, errors: 3, limited: 2, fellBack: 1 }),
      day("2026-12-30", { sttMinutes: 0.01, requests: 15, costUnpriced: true }),
      day("2026-12-31", { sttMinutes: 90.4, requests: 5, fellBack: 4, costUsd: null }),
    ],
    models: [
      {
        vendor: "groq",
        model: "whisper",
        requests: 40,
        errors: 3,
        sttMinutes: 88,
        inputTokens: 1234567,
        outputTokens: 890,
        p50LatencyMs: 420,
        p95LatencyMs: null,
        costUsd: 0,
      },
    ],
    topUsers: [
      { userId: "0123456789abcdef", email: null, sttMinutes: 50, requests: 9, balanceMinutes: 12, lastSeen: "2026-12-31T01:00:00Z" },
      { userId: "fedcba9876543210", email: "ada@example.com", sttMinutes: 20, requests: 4, balanceMinutes: 0, lastSeen: 0 },
    ],
    feedback: [
      { id: 7, email: null, appVersion: null, createdAt: "2026-12-30T08:00:00Z", message: "line one\nline two" },
      { id: 8, email: "bo@example.com", appVersion: "0.1.35", createdAt: "2026-12-30T09:00:00Z", message: "ok" },
    ],
    ...patch,
  };
}

interface Pending {
  days: number;
  resolve(value: AdminStats): void;
  reject(error: Error): void;
}

let view: Mounted;
let pending: Pending[];
let fetchStats: ReturnType<typeof vi.fn<(days: number) => Promise<AdminStats>>>;
let onClose: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  setUiLanguage("en");
  pending = [];
  fetchStats = vi.fn((days: number) => new Promise<AdminStats>((resolve, reject) => pending.push({ days, resolve, reject })));
  onClose = vi.fn<() => void>();
});
afterEach(() => view?.unmount());

const render = (show: boolean) => <UsageDashboard show={show} onClose={onClose} fetchStats={fetchStats} />;
const text = (id: string) => view.byTestId(id)?.textContent;
const cells = (table: string) =>
  view.all(`[data-testid="${table}"] tbody tr`).map((row) => [...row.querySelectorAll("td")].map((td) => td.textContent));
const buttonByText = (label: string) => view.all("button").find((b) => b.textContent === label) as HTMLButtonElement;
const refresh = () => view.container.querySelector<HTMLButtonElement>('button[aria-label="Refresh"]')!;

async function answer(index: number, outcome: AdminStats | Error): Promise<void> {
  await act(async () => {
    if (outcome instanceof Error) pending[index].reject(outcome);
    else pending[index].resolve(outcome);
  });
}

describe("loading", () => {
  it("fetches 14 days on showing, spins until the figures arrive, and keeps them while another period loads", async () => {
    view = mount(render(true));
    expect(fetchStats.mock.calls).toEqual([[14]]);
    expect(view.byTestId("usage-spinner")).not.toBeNull();
    expect(refresh().disabled).toBe(true);
    expect(buttonByText("14d").getAttribute("aria-pressed")).toBe("true");

    await answer(0, stats(14));
    expect(view.byTestId("usage-spinner")).toBeNull();
    expect(refresh().disabled).toBe(false);
    expect(view.all('[data-testid="usage-card"]').map((c) => c.textContent)).toEqual([
      "Users120",
      "Active 24h7",
      "Active 7d3030d 64",
      "Usage, 14d1235 min",
      "Upstream cost, 14d<$0.01Estimated from price table",
    ]);

    click(buttonByText("30d"));
    expect(fetchStats.mock.calls).toEqual([[14], [30]]);
    expect(text("usage-card")).toBe("Users120");
    expect(view.byTestId("usage-spinner")).toBeNull();
    expect(refresh().querySelector("svg")?.getAttribute("class")).toContain("animate-spin");
    await answer(1, stats(30));
    expect(view.all('[data-testid="usage-card"]')[3].textContent).toBe("Usage, 30d1235 min");
  });

  it("drops a slow answer for a period the user already left", async () => {
    view = mount(render(true));
    click(buttonByText("7d"));
    await answer(1, stats(7));
    await answer(0, stats(14));
    expect(view.all('[data-testid="usage-card"]')[3].textContent).toBe("Usage, 7d1235 min");
    expect(refresh().disabled).toBe(false);
  });

  it("shows a failure above the figures it keeps, and fetches again on refresh and reopening", async () => {
    view = mount(render(true));
    await answer(0, stats(14));
    click(refresh());
    await answer(1, new Error("This account can’t access the admin dashboard"));
    expect(text("usage-error")).toBe("This account can’t access the admin dashboard");
    expect(text("usage-card")).toBe("Users120");

    view.render(render(false));
    expect(view.container.innerHTML).toBe("");
    view.render(render(true));
    expect(fetchStats).toHaveBeenCalledTimes(3);
    expect(view.byTestId("usage-error")).toBeNull();
    expect(text("usage-card")).toBe("Users120");
  });

  it("shows only the error when the first fetch fails", async () => {
    view = mount(render(true));
    await answer(0, new Error("Please sign in first"));
    expect([text("usage-error"), view.byTestId("usage-spinner"), view.byTestId("usage-card")]).toEqual([
      "Please sign in first",
      null,
      null,
    ]);
  });
});

describe("figures", () => {
  beforeEach(async () => {
    view = mount(render(true));
    await answer(0, stats(14));
  });

  it("sums the requests of the period", () => {
    expect(text("request-summary")).toBe("40 requests · error rate 7.5% · rate-limited (429) 2 · fallback 13%");
    act(() => setUiLanguage("zh"));
    expect(text("request-summary")).toBe("请求 40 次 · 失败率 7.5% · 限流（429） 2 次 · 切换备用 13%");
  });

  it("draws no bar for an idle day, a 2 % bar for a tiny one, and names the pointed day", () => {
    const bars = view.all('[data-testid="chart-bar"]');
    expect(bars.map((b) => b.style.height)).toEqual(["2%", "100%"]);
    expect(view.all('[data-testid="chart-day"]')).toHaveLength(3);
    expect(text("chart-caption")).toBe("Max 90 min");
    const hovered = view.all('[data-testid="chart-day"]')[2];
    act(() => hovered.dispatchEvent(new MouseEvent("mouseover", { bubbles: true })));
    expect(text("chart-caption")).toBe("2026-12-31 · 90.4 min · 3 active · cost —");
    expect(view.container.querySelector('[role="img"]')?.parentElement?.textContent).toContain("12-2912-31");
  });

  it("lists days newest first, marks unpriced costs, and lays out models, users and feedback", () => {
    expect(cells("daily-table").map((row) => [row[0], row[8]])).toEqual([
      ["2026-12-31", "—"],
      ["2026-12-30", "$0.50*"],
      ["2026-12-29", "$0.50"],
    ]);
    expect(view.container.querySelector('[title="Includes models missing from the price table"]')).not.toBeNull();
    expect(cells("model-table")).toEqual([["groq/whisper", "40", "3 (7.5%)", "88", "1,234,567 / 890", "420 / — ms", "$0.00"]]);
    expect(cells("users-table").map((row) => row[0])).toEqual(["01234567", "ada@example.com"]);
    expect(view.all('[data-testid="feedback-from"]').map((e) => e.textContent)).toEqual([
      "#7 · (deleted account) · v?",
      "#8 · bo@example.com · v0.1.35",
    ]);
    expect(text("usage-footnote")).toBe(
      "Days are in the Asia/Shanghai time zone. Costs are estimated from the price table in supabase/functions/zorv-api/stats; vendor bills are authoritative.",
    );
  });

  it("says when there are no models, users or feedback", async () => {
    click(refresh());
    await answer(1, stats(14, { models: [], topUsers: [], feedback: [] }));
    expect([text("models-empty"), text("users-empty"), text("feedback-empty")]).toEqual(["No requests", "No users", "No feedback"]);
  });
});

describe("closing", () => {
  it("closes on Escape before other handlers, on the backdrop and on the close button", () => {
    view = mount(render(true));
    const outer = vi.fn();
    window.addEventListener("keydown", outer);
    act(() => document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    window.removeEventListener("keydown", outer);
    expect([onClose.mock.calls.length, outer.mock.calls.length]).toEqual([1, 0]);
    click(view.byTestId("usage-backdrop"));
    click(view.container.querySelector('button[aria-label="Close admin dashboard"]'));
    click(view.container.querySelector('[role="dialog"]'));
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
