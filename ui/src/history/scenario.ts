export { isLiveScenario, type ScenarioId } from "../prompts";
