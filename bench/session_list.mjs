// session_list as the page calls it, with 10, 100 and 200 stored conversations (the store keeps
// 200) of about 35 KB each: 120 transcript entries, 20 questions with their answers:
//   tests/env/with-test-env.sh node bench/session_list.mjs [calls]
// Times, in the page, the call from invoke to the parsed list of records: the native side reads
// the folder, the reply crosses the bridge, the page parses each record.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { startApp } from "../tests/fullstack/harness.mjs";
import { figure, printFigures } from "./lib/results.mjs";

const calls = Number(process.argv[2] ?? 15);

function conversation(n) {
  const start = 1767000000000 + n * 3600000;
  const sentence = "We moved the payment service to a queue so a slow bank no longer blocked checkout. ";
  return {
    id: `conv-${start}`,
    title: `Interview ${n}`,
    mode: "interview",
    createdAt: start,
    updatedAt: start + 1800000,
    messages: Array.from({ length: 40 }, (_, i) => ({
      id: `${i % 2 ? "assistant" : "user"}-${n}-${i}`,
      role: i % 2 ? "assistant" : "user",
      content: i % 2 ? `- ${sentence.repeat(4)}\n- ${sentence.repeat(2)}` : "How did you handle the slowest dependency you had?",
    })),
    transcript: Array.from({ length: 120 }, (_, i) => ({
      source: i % 3 ? "remote" : "self",
      tsStart: start + i * 15000,
      tsEnd: start + i * 15000 + 4000,
      text: sentence,
    })),
    questionLog: Array.from({ length: 20 }, (_, i) => ({
      turnId: i + 1,
      question: "How did you handle the slowest dependency you had?",
      text: "So how did you handle the slowest dependency you had?",
      committedAt: start + i * 90000,
      ignored: false,
    })),
  };
}

const app = await startApp();
try {
  const dir = path.join(app.dataHome, "com.zorv.ai", "sessions");
  mkdirSync(dir, { recursive: true });
  const figures = [];
  let stored = 0;
  for (const count of [10, 100, 200]) {
    for (; stored < count; stored++) {
      const record = conversation(stored);
      writeFileSync(path.join(dir, `${record.id}.json`), JSON.stringify(record));
    }
    const times = await app.run(async (n) => {
      const out = [];
      for (let i = 0; i < n + 2; i++) {
        const started = performance.now();
        const texts = await window.__ZORV__.invoke("session_list");
        texts.map((t) => JSON.parse(t));
        out.push(performance.now() - started);
      }
      return out.slice(2); // the first calls warm the file system cache and the page's JIT
    }, calls);
    figures.push(figure(`session_list @${count} records`, "ms", times));
  }
  printFigures(figures);
} finally {
  await app.close();
}
