import { useLayoutEffect, useRef, useState } from "react";
import { bilingual_text, countLabel, uiLanguage } from "../../base/i18n";
import { bandInfo } from "../../review/rubric";
import { dateTimeLabel, monthDayLabel } from "./format";
import type { ScoredSession } from "./progress";

// Drawn in the chart's own pixels (600 until measured), so its labels keep their size in a
// 400 px window as in a wide one.
const WIDTH = 600;
const HEIGHT = 180;
const LEFT = 28;
const LABELS = 84;
const GUIDES = [
  { value: 85, label: "Strong Pass" },
  { value: 65, label: "Pass" },
  { value: 55, label: "Borderline" },
];

/** x of session i of n in a chart `width` wide; a single session sits in the middle. */
export function overallX(i: number, n: number, width = WIDTH): number {
  const right = width - LABELS;
  return n === 1 ? (LEFT + right) / 2 : LEFT + (i * (right - LEFT)) / (n - 1);
}

/** The rendered width of the element behind the returned ref, `fallback` until it is known. */
function useWidth(fallback: number) {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(fallback);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => {
      if (element.clientWidth > 0) setWidth(element.clientWidth);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [width, ref] as const;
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
  const [width, ref] = useWidth(WIDTH);
  const right = width - LABELS;
  const n = sessions.length;
  const points = sessions.map((s, i) => ({ x: overallX(i, n, width), y: overallY(s.overall) }));
  const column = n === 1 ? right - LEFT : (right - LEFT) / (n - 1);
  const label = bilingual_text(
    `总分折线图，共 ${n} 场，明细见下方表格`,
    `Overall score line chart, ${countLabel(n, "session")}; details in the table below`,
  );
  return (
    <div ref={ref}>
      <p className="mb-1 h-4 text-xs text-neutral-400" data-testid="overall-hover">
        {hovered === null ? bilingual_text("悬停查看每场", "Hover to see each session") : hoverText(sessions[hovered])}
      </p>
      <svg viewBox={`0 0 ${width} ${HEIGHT}`} className="w-full text-neutral-400" role="img" aria-label={label}>
        {GUIDES.map((g) => (
          <g key={g.value}>
            <line
              x1={LEFT}
              x2={right}
              y1={overallY(g.value)}
              y2={overallY(g.value)}
              stroke="currentColor"
              strokeOpacity={0.2}
              strokeDasharray="4 4"
            />
            <text x={right + 6} y={overallY(g.value) + 3} fontSize={11} fill="currentColor">
              {`${g.label} ${g.value}`}
            </text>
          </g>
        ))}
        {[0, 50, 100].map((v) => (
          <text key={v} x={LEFT - 6} y={overallY(v) + 3} fontSize={11} textAnchor="end" fill="currentColor">
            {v}
          </text>
        ))}
        {n > 1 && <polyline points={points.map((p) => `${p.x},${p.y}`).join(" ")} fill="none" className="stroke-accent" strokeWidth={2} />}
        {points.map((p, i) => (
          <circle key={sessions[i].conversationId} cx={p.x} cy={p.y} r={hovered === i ? 5 : 4} className="fill-accent" />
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
          <text x={points[0].x} y={HEIGHT - 2} fontSize={11} textAnchor="middle" fill="currentColor">
            {monthDayLabel(sessions[0].at)}
          </text>
        )}
        {n > 1 && (
          <text x={points[n - 1].x} y={HEIGHT - 2} fontSize={11} textAnchor="middle" fill="currentColor">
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
      {n > 1 && <polyline points={points.map((p) => `${p.x},${p.y}`).join(" ")} fill="none" className="stroke-accent" strokeWidth={1.5} />}
      {last && <circle cx={last.x} cy={last.y} r={2.5} className="fill-accent" />}
    </svg>
  );
}
