// Figures of one benchmark run: each script prints its own table and, when ZORV_BENCH_RESULTS
// names a file, appends one JSON line per figure there for scripts/bench.sh's summary.
import { appendFileSync } from "node:fs";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export function median(values) {
  const xs = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (xs.length === 0) return NaN;
  const mid = Math.floor(xs.length / 2);
  return xs.length % 2 ? xs[mid] : (xs[mid - 1] + xs[mid]) / 2;
}

/** Slope of the least-squares line through the points [x, y]; NaN for fewer than two. */
export function leastSquaresSlope(points) {
  if (points.length < 2) return NaN;
  const mean = (f) => points.reduce((sum, p) => sum + f(p), 0) / points.length;
  const [mx, my] = [mean(([x]) => x), mean(([, y]) => y)];
  return mean(([x, y]) => (x - mx) * (y - my)) / mean(([x]) => (x - mx) ** 2);
}

const spread = (values) => {
  const xs = values.filter((v) => Number.isFinite(v));
  return xs.length ? [Math.min(...xs), Math.max(...xs)] : [NaN, NaN];
};

/** Records a figure measured elsewhere (median, min, max and runs already known). */
export function record(row) {
  if (process.env.ZORV_BENCH_RESULTS) appendFileSync(process.env.ZORV_BENCH_RESULTS, JSON.stringify(row) + "\n");
  return row;
}

/**
 * Records one figure from its samples. With `anchor` (the bare window's samples, taken in the
 * same run and paired run by run) the ratio is the median of the pairwise ratios.
 */
export function figure(name, unit, samples, { anchor, goal } = {}) {
  const [min, max] = spread(samples);
  const row = { name, unit, median: median(samples), min, max, runs: samples.filter(Number.isFinite).length };
  if (anchor) {
    row.anchor = median(anchor);
    row.ratio = median(samples.map((v, i) => v / anchor[i]));
  }
  if (goal) row.goal = goal;
  return record(row);
}

const round = (v) => (Number.isFinite(v) ? (Math.abs(v) >= 100 ? Math.round(v) : Number(v.toPrecision(3))) : "");

/** Prints figures as a table: median, min-max, runs, and the anchor and ratio where there are. */
export function printFigures(rows) {
  console.table(
    rows.map((r) => ({
      figure: r.name,
      median: `${round(r.median)} ${r.unit}`,
      "min-max": `${round(r.min)}-${round(r.max)}`,
      runs: r.runs,
      "bare window": r.anchor !== undefined ? `${round(r.anchor)} ${r.unit}` : "",
      ratio: r.ratio !== undefined ? `${round(r.ratio)}x` : "",
      goal: r.goal ?? "",
    })),
  );
}
