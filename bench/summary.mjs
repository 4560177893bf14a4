// Prints every figure of one scripts/bench.sh run as one table.
//   node bench/summary.mjs FIGURES.jsonl
import { readFileSync } from "node:fs";
import { printFigures } from "./lib/results.mjs";

const rows = readFileSync(process.argv[2], "utf8").split("\n").filter(Boolean).map((line) => JSON.parse(line));
printFigures(rows);
