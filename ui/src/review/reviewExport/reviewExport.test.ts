import { beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import type { AnalysisReport } from "..";
import type { ScoredReport } from "../scoredReview";
import { analysisMarkdown } from "./analysisMarkdown";
import { downloadMarkdown, markdownFileName } from "./download";
import { scoredMarkdown } from "./scoredMarkdown";

// Dates in the header are local time; pin the zone so the texts below are exact.
process.env.TZ = "UTC";
const CREATED = Date.UTC(2025, 2, 4, 15, 12, 5);
const LABEL = "2025-03-04 14:30–15:10";

beforeEach(() => setUiLanguage("zh"));

const dimension = (key: string, label: string, max: number, score: number, note = "", insufficient = false) => ({
  key,
  label,
  max,
  score,
  note,
  evidence: [],
  evidenceInsufficient: insufficient,
});

const ORIGIN = 1_000_000;

function scoredReport(overrides: Partial<ScoredReport> = {}): ScoredReport {
  return {
    version: 1,
    kind: "scored",
    rubric: "v1",
    createdAt: CREATED,
    provider: "zorv",
    model: "zorv-review",
    questionCount: 3,
    answeredCount: 2,
    origin: ORIGIN,
    overall: 72,
    band: "pass",
    dimensions: [
      dimension("addressing", "回应问题", 20, 16, "直接 | 清楚"),
      dimension("specificity", "具体性与证据", 25, 15, "缺数据", true),
      dimension("depth", "深度与推理", 25, 20),
      dimension("fit", "岗位匹配", 20, 14),
      dimension("communication", "表达", 10, 7),
    ] as ScoredReport["dimensions"],
    summary: "整体不错。",
    mainIssue: {
      title: "缺少量化结果",
      evidence: [{ quote: "我们做得挺好", ts: ORIGIN + 125_000, questionIndex: 1 }],
      impact: "无法判断影响",
      steps: ["给出数字", "说明基线"],
    },
    alsoNoting: ["语速偏快"],
    prepList: ["准备一个 STAR 例子"],
    questions: [
      {
        index: 1,
        turnId: 1,
        question: "讲一个项目",
        askedAt: ORIGIN - 5_000,
        answered: true,
        analyzed: true,
        scores: { addressing: 16, specificity: 15, depth: 20, fit: 14, communication: 7 },
        answerSummary: "讲了迁移",
        gap: "没有数据",
        betterAnswer: "第一行\n第二行\n第三行",
        suggested: "",
      },
      {
        index: 2,
        turnId: 2,
        question: "为什么选我们",
        askedAt: ORIGIN + 6_000_000,
        answered: true,
        analyzed: false,
        scores: {},
        answerSummary: "",
        gap: "",
        betterAnswer: "",
        suggested: "",
        poorTranscript: true,
      },
      {
        index: 3,
        turnId: 3,
        question: "还有问题吗",
        askedAt: ORIGIN + 125_400,
        answered: false,
        analyzed: false,
        scores: {},
        answerSummary: "",
        gap: "",
        betterAnswer: "",
        suggested: "",
      },
    ],
    transcriptIncomplete: false,
    ...overrides,
  };
}

describe("scoredMarkdown", () => {
  it("writes a complete Chinese report", () => {
    expect(scoredMarkdown(scoredReport(), LABEL)).toBe(
      `# 面试复盘（评分） · 2025-03-04 14:30–15:10

> 评分标准 v1 · 2/3 题录到回答 · 生成于 2025/3/4 15:12:05

## 总分 72 / 100 · Pass

进入下一轮，但会被追问保留点。

| 维度 | 分数 | 点评 |
| --- | --- | --- |
| 回应问题 | 16 / 20 | 直接 / 清楚 |
| 具体性与证据 | 15 / 25（证据不足） | 缺数据 |
| 深度与推理 | 20 / 25 |  |
| 岗位匹配 | 14 / 20 |  |
| 表达 | 7 / 10 |  |

## 总评

整体不错。

## 主要问题：缺少量化结果

> Q1（02:05） "我们做得挺好"

**影响**：无法判断影响

**改进**

1. 给出数字
2. 说明基线

## 其他注意点

- 语速偏快

## 逐题点评

### Q1. 讲一个项目（00:00）

本题 72 / 100

**你的回答**：讲了迁移

**差距**：没有数据

**更好的说法**

> 第一行
> 第二行
> 第三行

### Q2. 为什么选我们（100:00）

_回答转写无法理解，未计分_

### Q3. 还有问题吗（02:05）

_没有录到回答_

## 下次准备清单

- [ ] 准备一个 STAR 例子
`,
    );
  });

  it("writes an incomplete English report without a verdict", () => {
    setUiLanguage("en");
    const base = scoredReport();
    const report = scoredReport({
      transcriptIncomplete: true,
      overall: 40,
      band: "fail",
      mainIssue: { title: "Rambling", evidence: [], impact: "", steps: [] },
      alsoNoting: [],
      questions: [{ ...base.questions[0], analyzed: false, scores: {}, betterAnswer: "" }],
    });
    expect(scoredMarkdown(report, LABEL)).toBe(
      `# Interview review (scored) · 2025-03-04 14:30–15:10

> Rubric v1 · answers recorded for 2/3 questions · generated 3/4/2025, 3:12:05 PM

> ⚠ Over half the questions have no usable recorded answer (missing, or transcribed into fragments); the score is for reference only, with no pass/fail verdict.

## Overall 40 / 100 · For reference only

Transcript incomplete, so no pass/fail verdict.

| Dimension | Score | Note |
| --- | --- | --- |
| Question Addressing | 16 / 20 | 直接 / 清楚 |
| Specificity & Evidence | 15 / 25 (insufficient evidence) | 缺数据 |
| Depth & Reasoning | 20 / 25 |  |
| Role Fit | 14 / 20 |  |
| Communication | 7 / 10 |  |

## Summary

整体不错。

## Main issue: Rambling

## Question by question

### Q1. 讲一个项目 (00:00)

_Not evaluated_

## Prep list for next time

- [ ] 准备一个 STAR 例子
`,
    );
  });
});

function analysisReport(overrides: Partial<AnalysisReport> = {}): AnalysisReport {
  return {
    version: 1,
    kind: "analysis",
    createdAt: CREATED,
    provider: "deepseek",
    model: "deepseek-chat",
    questionCount: 3,
    hasJobDescription: true,
    questions: [
      {
        index: 1,
        question: "Design a rate limiter",
        kind: "system-design",
        difficulty: 3,
        intent: "Trade-offs under load",
        keyPoints: ["Token bucket", "Distributed counters"],
        followUps: ["What about bursts?"],
        resumeEvidence: "Gateway work at Acme",
        gap: "",
        analyzed: true,
      },
      {
        index: 2,
        question: "Tell me about a conflict",
        kind: "behavioral",
        difficulty: 1,
        intent: "Teamwork",
        keyPoints: ["STAR"],
        followUps: [],
        resumeEvidence: "",
        gap: "A conflict story",
        analyzed: true,
      },
      {
        index: 3,
        question: "Any questions?",
        kind: "other",
        difficulty: 2,
        intent: "",
        keyPoints: [],
        followUps: [],
        resumeEvidence: "",
        gap: "",
        analyzed: false,
      },
    ],
    summary: {
      overview: "A senior backend loop.",
      focusAreas: ["Scalability"],
      jdCovered: ["Go"],
      jdNotCovered: [],
      prepList: ["Practise a design"],
      materialGaps: ["Metrics from Acme"],
    },
    ...overrides,
  };
}

describe("analysisMarkdown", () => {
  it("writes a full English report", () => {
    setUiLanguage("en");
    expect(analysisMarkdown(analysisReport(), LABEL)).toBe(
      `# Interview review · 2025-03-04 14:30–15:10

> 3 questions · generated 3/4/2025, 3:12:05 PM · Basic: your answers were not recorded, so no score

## Overview

A senior backend loop.

**Question types**: Behavioral 1, System design 1

**Focus areas**

- Scalability

## Against the JD

**Covered**

- Go

## Question by question

### Q1. Design a rate limiter

System design · Hard · Tests: Trade-offs under load

**Key points**

- Token bucket
- Distributed counters

**Likely follow-ups**

- What about bursts?

**Experience to cite**: Gateway work at Acme

### Q2. Tell me about a conflict

Behavioral · Basic · Tests: Teamwork

**Key points**

- STAR

**Material to prepare**: A conflict story

### Q3. Any questions?

_Not analyzed_

## Prep list for next round

- [ ] Practise a design

## Gaps in your material

- Metrics from Acme
`,
    );
  });

  it("leaves out the empty blocks of a Chinese report", () => {
    const full = analysisReport();
    const report = analysisReport({
      questionCount: 1,
      hasJobDescription: false,
      questions: [full.questions[2]],
      summary: { ...full.summary, focusAreas: [], materialGaps: [] },
    });
    expect(analysisMarkdown(report, LABEL)).toBe(
      `# 面试复盘 · 2025-03-04 14:30–15:10

> 共 1 个问题 · 生成于 2025/3/4 15:12:05 · 简版：未录入候选人的回答，不评分

## 概览

A senior backend loop.

## 逐题分析

### Q3. Any questions?

_未能分析_

## 下一轮准备清单

- [ ] Practise a design
`,
    );
  });
});

describe("markdown files", () => {
  it("names the file after the session's start", () => {
    expect(markdownFileName(LABEL)).toBe("zorv-review-2025-03-04-14-30.md");
  });

  it("downloads through an object link released after a second", async () => {
    vi.useFakeTimers();
    const created: Blob[] = [];
    const create = vi.fn((blob: Blob) => (created.push(blob), "blob:x"));
    const revoke = vi.fn();
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke }));
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(`${this.download} ${this.href}`);
    });
    downloadMarkdown("# hi\n", "r.md");
    expect(clicked).toEqual(["r.md blob:x"]);
    expect(created[0].type).toBe("text/markdown;charset=utf-8");
    expect(await created[0].text()).toBe("# hi\n");
    vi.advanceTimersByTime(999);
    expect(revoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revoke).toHaveBeenCalledWith("blob:x");
    vi.useRealTimers();
  });
});
