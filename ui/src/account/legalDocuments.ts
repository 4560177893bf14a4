// The two legal documents, each in Chinese and English; the Markdown texts live in legalTexts/.
import privacyEn from "./legalTexts/privacy.en.md?raw";
import privacyZh from "./legalTexts/privacy.zh.md?raw";
import termsEn from "./legalTexts/terms.en.md?raw";
import termsZh from "./legalTexts/terms.zh.md?raw";

export type LegalDoc = "terms" | "privacy";
export type LegalLanguage = "zh" | "en";

export interface LegalDocument {
  title: Record<LegalLanguage, string>;
  text: Record<LegalLanguage, string>;
}

export const LegalDocuments: Record<LegalDoc, LegalDocument> = {
  terms: { title: { zh: "服务条款", en: "Terms of Service" }, text: { zh: termsZh, en: termsEn } },
  privacy: { title: { zh: "隐私政策", en: "Privacy Policy" }, text: { zh: privacyZh, en: privacyEn } },
};
