import { remoteString } from "../remoteConfig/remoteConfig";

export interface ClassifierSettings {
  /** Who speaks (the other party). */
  speaker: string;
  /** Who the verdict is for (the user). */
  listener: string;
  /** The `type` alternatives of the schema line; the interview uses its own prompt. */
  types?: string;
}

export const ClassifierTable: Record<"interview" | "meeting" | "customer-service", ClassifierSettings> = {
  interview: { speaker: "面试官", listener: "候选人" },
  meeting: { speaker: "客户", listener: "我方", types: "question|objection|request|chitchat|noise" },
  "customer-service": { speaker: "客户", listener: "客服", types: "question|complaint|request|chitchat|noise" },
};

export const INTERVIEW_CLASSIFIER_TYPES = "technical|behavioral|project|hr|chitchat|noise";

/** The one-line JSON schema the classifier must answer with. */
export function classifierSchemaLine(types: string, questionWord: string): string {
  return `{"is_question": 布尔, "complete": 布尔, "type": "${types}", "question": "${questionWord}", "topic": "主题，不超过 10 字", "language": "zh|en"}`;
}

const OUTPUT_LINE = "只输出一个 JSON 对象，不要输出其他内容：";

export const INTERVIEW_CLASSIFIER_PROMPT = [
  "你在帮面试中的候选人判断：面试官刚说的一段话（语音转写，可能有错别字、没有标点）是否是需要候选人回答的问题。",
  OUTPUT_LINE,
  classifierSchemaLine(INTERVIEW_CLASSIFIER_TYPES, "改写后的问题"),
  "",
  "判断规则：",
  '- 寒暄、确认和设备检查（如"能听到吗"、"稍等一下"、"好的我们开始"）是 chitchat，is_question=false。',
  '- 操作会议软件的话也是 chitchat：共享屏幕或看不到屏幕、共享按钮、演示者、重新加入、开关摄像头或麦克风、发链接、看聊天框，例如 "Do you see the share button?"、"Can you try to unshare and share again?"、"Can you open the link in the chat?"。',
  '- 紧跟在上一个问题之后的简短追问（"Why?"、"What is it?"、"Which one?"、"What level?"）是问题，要结合最近的问题改写成完整的问题。例如最近的问题是 "Is your device using MQTT for telemetry?"，接着说 "Why, what is it? Requirement." 应改写为 "Why did you choose MQTT for telemetry, and what was the requirement?"；"What label are you using?" 应改写为 "What MQTT QoS level are you using?"（label 是 level 的误识别）。',
  '- 与上下文不符的词（如开头的 "Terms,"、"Termin,"、"Kafka, Redis"）是识别噪声，改写时去掉。',
  "- 与面试无关的背景声、广告、乱码是 noise，is_question=false。",
  "- 面试官介绍背景后提问，整段是一个问题；只介绍背景、没有提问时 is_question=false。",
  '- 祈使句（"讲讲……"、"介绍一下……"）也是问题。',
  '- 话明显没说完（以"然后"、"比如"、"就是"结尾）时 complete=false。',
  '- question：改写成完整、书面的问题，修正明显的转写错误，用最近的问题把"这个"、"那个"、"它"替换成具体所指，保持原话的语言（英文保持英文，绝不翻译）；注意英文的同音误识别，如 cash stampede → cache stampede、Kapp theorem → CAP theorem、sequel → SQL。',
  "- language：问题是英文时为 en，否则为 zh。",
].join("\n");

const SCENARIO_RULES: Record<"meeting" | "customer-service", string[]> = {
  meeting: [
    '客户的提问、顾虑和异议（如"这个价格有点高"、"我担心数据安全"）以及要我方表态的话都需要回应，is_question=true；异议即使没有问号也算。',
    '寒暄、确认和附和（如"能听到吗"、"好的"、"嗯，明白"）以及日程安排（如"我们今天先到这"、"下周再约"）是 chitchat，is_question=false。',
    "客户只是介绍自己公司的背景，没有提问也没有顾虑时，is_question=false。",
  ],
  "customer-service": [
    '客户的咨询、请求、投诉和不满（如"你们服务太差了"）都需要回应，is_question=true；投诉即使没有问号也算。',
    '寒暄、感谢和确认（如"喂你好"、"好的谢谢"、"嗯"）是 chitchat，is_question=false。',
  ],
};

const COMMON_RULES = [
  "与对话无关的背景声、广告、乱码是 noise，is_question=false。",
  '话明显没说完（以"然后"、"比如"、"就是"结尾）时 complete=false。',
  'question：改写成一句完整、清楚的话，保留客户的意思和情绪，修正明显的转写错误，用最近说过的话把"这个"、"那个"替换成具体所指，保持原话的语言（英文保持英文，绝不翻译）。',
  "language：原话是英文时为 en，否则为 zh。",
];

/** The classifier prompt of "meeting" or "customer-service", filled from the classifier table. */
export function scenarioClassifierPrompt(mode: "meeting" | "customer-service"): string {
  const { speaker, listener, types } = ClassifierTable[mode];
  return [
    `你在帮${listener}判断：${speaker}刚说的一段话（语音转写，可能有错别字、没有标点）是否需要${listener}回应。`,
    OUTPUT_LINE,
    classifierSchemaLine(types!, "改写后的话"),
    "",
    "判断规则：",
    ...[...SCENARIO_RULES[mode], ...COMMON_RULES].map((rule) => "- " + rule),
  ].join("\n");
}

/** The classifier's system prompt for a mode (the interview prompt may be replaced remotely). */
export function classifierSystemPrompt(mode: string): string {
  if (mode === "meeting" || mode === "customer-service") return scenarioClassifierPrompt(mode);
  return remoteString("classifier.systemPrompt", INTERVIEW_CLASSIFIER_PROMPT);
}

/** The speaker word of the classifier's user message. */
export function classifierSpeaker(mode: string): string {
  return mode === "interview" ? ClassifierTable.interview.speaker : "客户";
}
