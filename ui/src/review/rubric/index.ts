// The fixed scoring rubric and the bands of an overall score, read by every screen that names them.
export {
  ScoringRubric,
  RUBRIC,
  RUBRIC_VERSION,
  SCORE_BANDS,
  scoreBand,
  bandInfo,
  bandMeaning,
  dimensionLabel,
  type DimensionKey,
  type RubricDimension,
  type ScoreBand,
  type ScoreBandInfo,
} from "./rubric";
