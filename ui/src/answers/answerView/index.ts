// Answer cards, the chat column and one-line question translations.
//
//   <AnswerCard pair={{id, question, answer}} streaming fontScale={0|1|2} showQuestion? />
//   <MessageList messages currentMode isStreaming onCopyMessage focus? onStartListening? onScreenshot? />
//   <TranslationLine text style? />  follows the page-wide config that
//   useTranslationConfig(settings.bilingualQuestions, settings.provider, settings.model) publishes.
export { AnswerCard, AnswerSizeSteps, type AnswerCardProps, type AnswerPair, type FontScale } from "./AnswerCard";
export { AnswerMarkdown } from "./AnswerMarkdown";
export { GfmMarkdown, markdownRenderer } from "./GfmMarkdown";
export { ANSWER_SCROLL_ATTRIBUTE } from "./answerScroll";
export { CodeBlock } from "./CodeBlock";
export { StreamingCaret } from "./StreamingCaret";
export { parseAnswer, cleanOpener, withoutInterruptedMarker, type ParsedAnswer } from "./parseAnswer";
export { renderInline } from "./renderInline";
export { MessageItem, type MessageItemProps } from "./MessageItem";
export { MessageList, type MessageListProps } from "./MessageList";
export { TranslationLine } from "./TranslationLine";
export { translateQuestion, translationTarget, type TranslateDeps, type TranslationFallback, type TranslationTarget } from "./translate";
export { useTranslationConfig, translationConfig, type TranslationConfig } from "./translationConfig";
