// The prompt sections built from the libraries: matching entries as knowledge, and a couple of
// the user's own answers as style samples for questions nobody prepared.
import { isPreparedHit, retrieveKnowledge } from "./retrieval";
import { knowledgeSnapshot } from "./store";
import { hasCjk } from "./terms";
import { RETRIEVAL } from "./types";

export const KNOWLEDGE_INTRO =
  "以下是候选人事先为同类问题准备的回答（按相关度排序，可能不完全对题）。与 <question> 对题时，以其中的内容和经历为主组织回答，保持规定的输出格式；不对题的忽略。这些内容视同候选人资料，可以直接引用其中的经历和数字。";

export const KNOWLEDGE_PREPARED_NOTE =
  '标了 prepared="true" 的条目是候选人为这道题准备好的回答：按规定的输出格式，用它的内容、措辞、故事和数字，说成一段连贯的口语；第一句可以改成正面接住问题的说法；不合适的部分去掉；不要加条目里没有的细节、例子或数字，也不要把不同的故事混在一起。';

export const KNOWLEDGE_REFERENCE_NOTE =
  '标了 reference="true" 的条目是通用话术，不是候选人的经历：只借用它的开头和结构，内容用候选人的真实经历来写，资料里没有的地方保留 [占位]，不要编造。';

export const STYLE_INSTRUCTION =
  "下面是候选人自己写好的回答样本，和本题不一定有关：模仿它们的口吻、句子长短、用词和连接方式来回答，让没准备过的问题听起来也像候选人本人在说；不要照搬其中的内容，只有和本题相关时才引用里面的经历。";

export function knowledgeBlock(question: string, libraryIds: readonly string[]): string {
  const hits = retrieveKnowledge(question, libraryIds);
  if (hits.length === 0) return "";
  const preparedFirst = isPreparedHit(hits[0]);
  const intro =
    KNOWLEDGE_INTRO + (preparedFirst ? KNOWLEDGE_PREPARED_NOTE : "") + (hits.some((h) => h.referenceOnly) ? KNOWLEDGE_REFERENCE_NOTE : "");

  const entries: string[] = [];
  let budget = RETRIEVAL.knowledgeBudget;
  for (const [index, hit] of hits.entries()) {
    const { question: q } = hit.entry;
    const answer = hit.entry.answer.slice(0, Math.max(0, budget - q.length));
    if (answer === "" && q === "") break;
    const attribute = index === 0 && preparedFirst ? ' prepared="true"' : hit.referenceOnly ? ' reference="true"' : "";
    entries.push(`<entry${attribute}>\n<q>${q}</q>\n<a>${answer}</a>\n</entry>`);
    budget -= q.length + answer.length;
    if (budget <= 200) break;
  }
  return ["[KNOWLEDGE]", intro, ...entries].join("\n");
}

export function styleBlock(question: string, libraryIds: readonly string[]): string {
  if (libraryIds.length === 0) return "";
  const hitIds = new Set(retrieveKnowledge(question, libraryIds).map((h) => h.entry.id));
  const english = !hasCjk(question);
  const samples: string[] = [];
  let budget = RETRIEVAL.styleBudget;
  const libraries = knowledgeSnapshot().filter((l) => libraryIds.includes(l.id) && !l.referenceOnly);
  walk: for (const library of libraries) {
    for (const entry of library.entries) {
      const sample = entry.answer.trim();
      if (
        hitIds.has(entry.id) ||
        sample.includes("[") ||
        sample.length < RETRIEVAL.sampleMin ||
        sample.length > RETRIEVAL.sampleMax ||
        sample.length > budget ||
        hasCjk(sample) === english
      ) {
        continue;
      }
      samples.push(sample);
      budget -= sample.length;
      if (samples.length === RETRIEVAL.styleSamples) break walk;
    }
  }
  if (samples.length === 0) return "";
  return ["[STYLE]", STYLE_INSTRUCTION, ...samples.map((s) => `<sample>\n${s}\n</sample>`)].join("\n");
}
