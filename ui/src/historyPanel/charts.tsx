import { useState } from "react";
import { bilingual_text, countLabel, uiLanguage } from "../i18n";
import { bandInfo } from "../rubric";
import { dateTimeLabel, monthDayLabel } from "./format";
import type { ScoredSession } from "./progress";

const WIDTH = 600;
const HEIGHT = 180;
const LEFT = 28;
const RIGHT = WIDTH - 84;
const ACCENT = "#3b82f6";
const GUIDES = [
  { value: 85, label: "Strong Pass" },
  { value: 65, label: "Pass" },
  { value: 55, label: "Borderline" },
];

/** x of session i of n; a single session sits in the middle. */
export function overallX(i: number, n: number): number {
  return n === 1 ? (LEFT + RIGHT) / 2 : LEFT + (i * (RIGHT - LEFT)) / (n - 1);
}

export function overallY(score: number): number {
  return 10 + ((100 - score) * 148) / 100;
}

function hoverText(session: ScoredSession): string {
  const score = uiLanguage() === "en" ? String(session.overall) : `${session.overall} 分`;
  return `${dateTimeLabel(session.at)} · ${score} · ${bandInfo(session.band).label}`;
}

export function OverallChart({ sessions }: { sessions: readonly ScoredSession[] }) {
  const [hovered, setHovered] = useState<number | null>(null);
  const n = sessions.length;
  const points = sessions.map((s, i) => ({ x: overallX(i, n), y: overallY(s.overall) }));
  const column = n === 1 ? RIGHT - LEFT : (RIGHT - LEFT) / (n - 1);
  const label = bilingual_text(
    `总分折线图，共 ${n} 场，明细见下方表格`,
    `Overall score line chart, ${countLabel(n, "session")}; details in the table below`,
  );
  return (
    <div>
      <p className="mb-1 h-4 text-xs text-neutral-400" data-testid="overall-hover">
        {hovered === null ? bilingual_text("悬停查看每场", "Hover to see each session") : hoverText(sessions[hovered])}
      </p>
      <svg viewBox={`0 0 ${WIDTH} ${HEIGHT}`} className="w-full" role="img" aria-label={label}>
        {GUIDES.map((g) => (
          <g key={g.value}>
            <line x1={LEFT} x2={RIGHT} y1={overallY(g.value)} y2={overallY(g.value)} stroke="currentColor" strokeOpacity={0.2} strokeDasharray="4 4" />
            <text x={RIGHT + 6} y={overallY(g.value) + 3} fontSize={10} fill="currentColor" fillOpacity={0.5}>
              {`${g.label} ${g.value}`}
            </text>
          </g>
        ))}
        {[0, 50, 100].map((v) => (
          <text key={v} x={LEFT - 6} y={overallY(v) + 3} fontSize={10} textAnchor="end" fill="currentColor" fillOpacity={0.5}>
            {v}
          </text>
        ))}
        {n > 1 && (
          <polyline points={points.map((p) => `${p.x},${p.y}`).join(" ")} fill="none" stroke={ACCENT} strokeWidth={2} />
        )}
        {points.map((p, i) => (
          <circle key={sessions[i].conversationId} cx={p.x} cy={p.y} r={hovered === i ? 5 : 4} fill={ACCENT} />
        ))}
        {points.map((p, i) => (
          <rect
            key={`hit-${sessions[i].conversationId}`}
            data-testid="overall-column"
            x={p.x - column / 2}
            y={0}
            width={column}
            height={HEIGHT - 16}
            fill="transparent"
            onMouseEnter={() => setHovered(i)}
            onMouseLeave={() => setHovered(null)}
          />
        ))}
        {n > 0 && (
          <text x={points[0].x} y={HEIGHT - 2} fontSize={10} textAnchor="middle" fill="currentColor" fillOpacity={0.5}>
            {monthDayLabel(sessions[0].at)}
          </text>
        )}
        {n > 1 && (
          <text x={points[n - 1].x} y={HEIGHT - 2} fontSize={10} textAnchor="middle" fill="currentColor" fillOpacity={0.5}>
            {monthDayLabel(sessions[n - 1].at)}
          </text>
        )}
      </svg>
    </div>
  );
}

const SPARK_W = 120;
const SPARK_H = 28;

const sparkX = (i: number, n: number) => (n === 1 ? SPARK_W / 2 : 4 + (i * 112) / (n - 1));
const sparkY = (score: number, max: number) => 3 + (1 - score / max) * 22;

export function Sparkline({ scores, max }: { scores: readonly number[]; max: number }) {
  const n = scores.length;
  const points = scores.map((s, i) => ({ x: sparkX(i, n), y: sparkY(s, max) }));
  const weakY = sparkY(0.6 * max, max);
  const last = points[n - 1];
  return (
    <svg width={SPARK_W} height={SPARK_H} viewBox={`0 0 ${SPARK_W} ${SPARK_H}`} aria-hidden>
      <line x1={0} x2={SPARK_W} y1={weakY} y2={weakY} stroke="currentColor" strokeOpacity={0.25} strokeDasharray="3 3" />
      {n > 1 && <polyline points={points.map((p) => `${p.x},${p.y}`).join(" ")} fill="none" stroke={ACCENT} strokeWidth={1.5} />}
      {last && <circle cx={last.x} cy={last.y} r={2.5} fill={ACCENT} />}
    </svg>
  );
}
