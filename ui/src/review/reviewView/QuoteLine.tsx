import { formatOffset } from "../../history";
import type { EvidenceQuote } from "../scoredReview";

export function QuoteLine({ quote, origin }: { quote: EvidenceQuote; origin: number }) {
  return (
    <div className="text-xs leading-relaxed">
      <span>“{quote.quote}”</span>{" "}
      <span className="text-neutral-500">
        Q{quote.questionIndex} · {formatOffset(quote.ts, origin)}
      </span>
    </div>
  );
}
