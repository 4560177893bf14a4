// The built-in question sets, used when no questions could be generated.
import type { MockFocus, MockLanguage } from "./types";

export const FALLBACK_QUESTIONS: Record<MockLanguage, Record<MockFocus, readonly string[]>> = {
  zh: {
    mixed: [
      "先简单介绍一下你自己吧。",
      "讲一个你做过的、最有挑战的项目，你在里面负责什么？",
      "这个项目里遇到的最大技术难点是什么？你是怎么解决的？",
      "讲一次你和同事意见不一致的经历，最后怎么处理的？",
      "如果线上接口突然变慢，你会怎么排查？",
      "你为什么想加入我们公司，为什么是这个岗位？",
      "你最近在学习什么新技术？学到了什么？",
      "你还有什么问题想问我们吗？",
    ],
    behavioral: [
      "先简单介绍一下你自己吧。",
      "讲一个你主动推动、最后取得成果的事情。",
      "讲一次你失败或犯错的经历，你从中学到了什么？",
      "讲一次你和同事意见不一致的经历，最后怎么处理的？",
      "讲一次你在很紧的截止时间下交付的经历。",
      "讲一个你帮助团队成员成长的例子。",
      "你为什么想加入我们公司？",
      "你未来三年的职业规划是什么？",
    ],
    technical: [
      "讲讲你最熟悉的技术栈，你是怎么用它解决实际问题的？",
      "数据库的索引是怎么工作的？什么情况下索引会失效？",
      "如果线上接口突然变慢，你会怎么排查？",
      "缓存和数据库的数据一致性怎么保证？",
      "讲讲进程和线程的区别，以及你在项目里怎么处理并发问题。",
      "设计一个短链接服务，你会怎么做？",
      "HTTP 请求从浏览器发出到返回，中间经历了什么？",
      "你怎么保证自己写的代码质量？",
    ],
  },
  en: {
    mixed: [
      "Could you start by telling me a bit about yourself?",
      "Walk me through the most challenging project you have worked on. What was your role?",
      "What was the hardest technical problem in that project, and how did you solve it?",
      "Tell me about a time you disagreed with a teammate. How did you handle it?",
      "If an API in production suddenly became slow, how would you investigate?",
      "Why do you want to join our company, and why this role?",
      "What is something new you have learned recently?",
      "Do you have any questions for us?",
    ],
    behavioral: [
      "Could you start by telling me a bit about yourself?",
      "Tell me about a time you took the initiative and drove something to a result.",
      "Tell me about a time you failed or made a mistake. What did you learn?",
      "Tell me about a time you disagreed with a teammate. How did you handle it?",
      "Tell me about a time you delivered under a tight deadline.",
      "Give me an example of how you helped a teammate grow.",
      "Why do you want to join our company?",
      "Where do you see yourself in three years?",
    ],
    technical: [
      "Tell me about the tech stack you know best and how you used it to solve a real problem.",
      "How do database indexes work, and when do they stop helping?",
      "If an API in production suddenly became slow, how would you investigate?",
      "How do you keep a cache consistent with the database?",
      "What is the difference between a process and a thread, and how have you handled concurrency?",
      "How would you design a URL shortener?",
      "What happens between typing a URL in the browser and seeing the page?",
      "How do you make sure the code you write is high quality?",
    ],
  },
};

export function fallbackQuestions(language: MockLanguage, focus: MockFocus, count: number): string[] {
  return FALLBACK_QUESTIONS[language][focus].slice(0, count);
}
