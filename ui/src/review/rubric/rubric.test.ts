import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { RUBRIC, RUBRIC_VERSION, SCORE_BANDS, bandMeaning, dimensionLabel, scoreBand } from ".";

beforeEach(() => setUiLanguage("zh"));

describe("scoreBand", () => {
  it.each([
    [100, "strong-pass"],
    [85, "strong-pass"],
    [84.9, "pass"],
    [84, "pass"],
    [65, "pass"],
    [64, "borderline"],
    [55, "borderline"],
    [54, "fail"],
    [0, "fail"],
  ])("%s -> %s", (score, band) => {
    expect(scoreBand(score)).toBe(band);
  });
});

describe("rubric table", () => {
  it("holds the five dimensions in order with their maxima and evidence caps", () => {
    expect(RUBRIC_VERSION).toBe("v1");
    expect(RUBRIC.map((d) => [d.key, d.zh, d.en, d.max, d.capWithoutEvidence])).toEqual([
      ["addressing", "回应问题", "Question Addressing", 20, 12],
      ["specificity", "具体性与证据", "Specificity & Evidence", 25, 15],
      ["depth", "深度与推理", "Depth & Reasoning", 25, 15],
      ["fit", "岗位匹配", "Role Fit", 20, 12],
      ["communication", "表达", "Communication", 10, 6],
    ]);
    expect(RUBRIC.reduce((sum, d) => sum + d.max, 0)).toBe(100);
  });

  it("lists the bands in table order with their labels and meanings", () => {
    expect(SCORE_BANDS.map((b) => [b.band, b.label, b.zh, b.en])).toEqual([
      ["fail", "Fail", "明确不通过", "A clear no"],
      ["borderline", "Borderline", "招聘委员会会犹豫，可能通过也可能不通过", "The hiring committee would hesitate; could go either way"],
      ["pass", "Pass", "进入下一轮，但会被追问保留点", "Moves on, but the reservations will be probed"],
      ["strong-pass", "Strong Pass", "毫无疑问进入下一轮", "Clearly moves on to the next round"],
    ]);
    // Each band's lower bound agrees with the lookup.
    for (const b of SCORE_BANDS) expect(scoreBand(b.min)).toBe(b.band);
  });
});

describe("labels follow the UI language", () => {
  it.each([
    ["zh", "具体性与证据", "毫无疑问进入下一轮"],
    ["en", "Specificity & Evidence", "Clearly moves on to the next round"],
  ] as const)("%s", (language, dimension, meaning) => {
    setUiLanguage(language);
    expect(dimensionLabel("specificity")).toBe(dimension);
    expect(bandMeaning("strong-pass")).toBe(meaning);
  });

  it("shows an unknown dimension key as itself", () => {
    expect(dimensionLabel("charisma")).toBe("charisma");
    expect(dimensionLabel("toString")).toBe("toString");
  });
});
