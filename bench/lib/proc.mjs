// What /proc says about a process tree: its members, their names, memory and CPU time.
import { readdirSync, readFileSync } from "node:fs";
import { execFileSync } from "node:child_process";

const read = (file) => {
  try {
    return readFileSync(file, "utf8");
  } catch {
    return "";
  }
};

// The fields of /proc/PID/stat after the name, which may itself hold spaces and brackets.
function statFields(pid) {
  const stat = read(`/proc/${pid}/stat`);
  return stat.slice(stat.lastIndexOf(")") + 2).split(" ");
}

export const processName = (pid) => read(`/proc/${pid}/comm`).trim();

/** `pid` and every process below it. */
export function processTree(pid) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (/^\d+$/.test(name)) parents.set(Number(name), Number(statFields(name)[1]));
  }
  const tree = [pid];
  for (let i = 0; i < tree.length; i++) {
    for (const [child, parent] of parents) if (parent === tree[i]) tree.push(child);
  }
  return tree.filter((p) => read(`/proc/${p}/stat`) !== "");
}

/** The web content processes of a tree (WebKitWebProcess; the name is cut to 15 characters). */
export const webProcesses = (pid) => processTree(pid).filter((p) => processName(p).startsWith("WebKitWebProces"));

function rollup(pid, keys) {
  const text = read(`/proc/${pid}/smaps_rollup`);
  return keys.reduce((sum, key) => sum + Number(new RegExp(`^${key}:\\s+(\\d+)`, "m").exec(text)?.[1] ?? 0), 0);
}

/** Proportional set size in KiB: shared pages divided among the processes that map them. */
export const pssKiB = (pid) => rollup(pid, ["Pss"]);
/**
 * Pages only this process maps, in KiB. This counts the pages of a library that no other process
 * happens to map at the moment: a web process's figure falls by ~60 MiB while another WebKit
 * program runs and rises again when it ends.
 */
export const privateKiB = (pid) => rollup(pid, ["Private_Clean", "Private_Dirty"]);
/**
 * Anonymous memory in KiB: what the process has allocated for itself (heaps, stacks, caches), not
 * file pages. What a long session keeps shows here, whatever else runs on the machine.
 */
export const anonymousKiB = (pid) => rollup(pid, ["Anonymous"]);

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"]).toString());

/** User plus system CPU seconds the process has used so far. */
export function cpuSeconds(pid) {
  const fields = statFields(pid);
  // utime and stime are fields 14 and 15 of stat, 12 and 13 after the name.
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}
