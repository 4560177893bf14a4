import type { Bilingual } from "../providers/tables";
import { CUSTOMER_SERVICE_PERSONA, MEETING_PERSONA, interviewPersona } from "./answerPrompts";

export type ScenarioId = "general" | "interview" | "meeting" | "customer-service";
export type LiveScenarioId = "interview" | "meeting" | "customer-service";

export interface Scenario {
  id: ScenarioId;
  name: Bilingual;
  description: Bilingual;
  icon: string;
  /** For "general" the fixed prompt; the live scenarios use their persona (`answerPromptParts`). */
  systemPrompt?: string;
}

export const Scenarios: readonly Scenario[] = [
  {
    id: "general",
    name: { zh: "通用", en: "General" },
    description: { zh: "自由对话，适用于各种场景", en: "Open conversation for anything" },
    icon: "💬",
    systemPrompt: "你是一个友好、专业的 AI 助手。请用简洁、清晰的语言回答问题，必要时提供示例或建议。",
  },
  {
    id: "interview",
    name: { zh: "面试", en: "Interview" },
    description: {
      zh: "面试时的实时答题助手：听面试官提问，给出回答要点",
      en: "Live interview help: listens to the interviewer and gives you answer points",
    },
    icon: "🎯",
  },
  {
    id: "meeting",
    name: { zh: "商务会谈", en: "Business meeting" },
    description: {
      zh: "方案咨询、需求沟通、报价谈判：听客户说话，给出回应要点",
      en: "Proposals, discovery and pricing talks: listens to the client and suggests replies",
    },
    icon: "🤝",
  },
  {
    id: "customer-service",
    name: { zh: "客服", en: "Support" },
    description: { zh: "专业客服话术，快速响应客户问题", en: "Professional replies to customer questions" },
    icon: "🎧",
  },
];

/** The scenarios that can listen, in menu order. */
export const LIVE_SCENARIOS: readonly LiveScenarioId[] = ["interview", "meeting", "customer-service"];

export function isLiveScenario(mode: unknown): mode is LiveScenarioId {
  return typeof mode === "string" && (LIVE_SCENARIOS as readonly string[]).includes(mode);
}

/** The system prompt of a scenario: the fixed general prompt, or the live scenario's persona. */
export function scenarioSystemPrompt(id: ScenarioId): string {
  if (id === "meeting") return MEETING_PERSONA;
  if (id === "customer-service") return CUSTOMER_SERVICE_PERSONA;
  if (id === "interview") return interviewPersona();
  return Scenarios[0].systemPrompt!;
}

export function scenario(id: string): Scenario | undefined {
  return Scenarios.find((s) => s.id === id);
}

export interface ProfileField {
  label: Bilingual;
  placeholder: Bilingual;
}

export interface ScenarioLabels {
  name: Bilingual;
  short: Bilingual;
  counterpart: Bilingual;
  profile: Bilingual;
  /** Labels of the profile fields `resume`, `jobDescription`, `projectNotes`. */
  fields: { resume: ProfileField; jobDescription: ProfileField; projectNotes: ProfileField };
}

const LABELS: Record<LiveScenarioId, ScenarioLabels> = {
  interview: {
    name: { zh: "面试", en: "Interview" },
    short: { zh: "面试", en: "Interview" },
    counterpart: { zh: "面试官", en: "the interviewer" },
    profile: { zh: "求职档案", en: "Job profile" },
    fields: {
      resume: {
        label: { zh: "简历", en: "Resume" },
        placeholder: { zh: "粘贴简历正文：工作经历、项目、技术栈……", en: "Paste your resume: experience, projects, tech stack…" },
      },
      jobDescription: {
        label: { zh: "职位描述（JD）", en: "Job description" },
        placeholder: { zh: "粘贴岗位描述与要求", en: "Paste the job description and requirements" },
      },
      projectNotes: {
        label: { zh: "项目细节", en: "Project details" },
        placeholder: {
          zh: "重点项目的背景、你的职责、难点与数据，回答行为题时会引用",
          en: "Context, your role, challenges and numbers for key projects; used in behavioral answers",
        },
      },
    },
  },
  meeting: {
    name: { zh: "商务会谈", en: "Business meeting" },
    short: { zh: "商务会谈", en: "Meeting" },
    counterpart: { zh: "客户", en: "the client" },
    profile: { zh: "客户档案", en: "Client profile" },
    fields: {
      resume: {
        label: { zh: "我方产品与方案", en: "Our product & proposal" },
        placeholder: { zh: "产品功能、方案要点、成功案例、技术指标……", en: "Features, proposal highlights, case studies, specs…" },
      },
      jobDescription: {
        label: { zh: "报价与商务条款", en: "Pricing & terms" },
        placeholder: {
          zh: "版本价格、折扣权限、交付周期、服务范围、不能承诺的事项",
          en: "Prices, discount limits, delivery time, scope, what we can’t promise",
        },
      },
      projectNotes: {
        label: { zh: "客户背景与本次目标", en: "Client background & goals" },
        placeholder: {
          zh: "客户行业、规模、痛点、决策人；这次会谈想达成什么",
          en: "Industry, size, pain points, decision makers; what this meeting should achieve",
        },
      },
    },
  },
  "customer-service": {
    name: { zh: "客服", en: "Customer service" },
    short: { zh: "客服", en: "Support" },
    counterpart: { zh: "客户", en: "the customer" },
    profile: { zh: "业务档案", en: "Business profile" },
    fields: {
      resume: {
        label: { zh: "产品知识", en: "Product knowledge" },
        placeholder: { zh: "产品、型号、功能、使用方法", en: "Products, models, features, how-tos" },
      },
      jobDescription: {
        label: { zh: "政策与流程", en: "Policies & processes" },
        placeholder: {
          zh: "退换货、退款时效、运费、保修、积分、服务时间……",
          en: "Returns, refund timing, shipping, warranty, points, hours…",
        },
      },
      projectNotes: {
        label: { zh: "常见问题", en: "FAQ" },
        placeholder: { zh: "常见问题与标准回复", en: "Common questions and approved replies" },
      },
    },
  },
};

/** Labels of a mode; anything but "meeting" and "customer-service" gets the interview labels. */
export function scenarioLabels(mode: string): ScenarioLabels {
  return mode === "meeting" || mode === "customer-service" ? LABELS[mode] : LABELS.interview;
}
