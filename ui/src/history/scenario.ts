export { isLiveScenario, type ScenarioId } from "../services/prompts";
