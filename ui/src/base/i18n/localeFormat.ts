// Dates and numbers in a locale's form, through formatters made once per locale and options.
// The engine builds a new ICU formatter for every toLocaleString, toLocaleDateString and
// toLocaleTimeString call, and WebKit keeps about 60 KB of each long after the call (10,000 calls
// held some 600 MiB), while lists such as the question list format their times on every render.
// Each function gives what the same toLocale* call gives.

type Kind = "date" | "time" | "any";

const DATE_FIELDS = ["weekday", "year", "month", "day"] as const;
const TIME_FIELDS = ["dayPeriod", "hour", "minute", "second", "fractionalSecondDigits"] as const;
const NUMERIC = "numeric" as const;
const DATE_DEFAULTS = { year: NUMERIC, month: NUMERIC, day: NUMERIC };
const TIME_DEFAULTS = { hour: NUMERIC, minute: NUMERIC, second: NUMERIC };

const dateFormats = new Map<string, Intl.DateTimeFormat>();
const numberFormats = new Map<string, Intl.NumberFormat>();

function cached<T>(cache: Map<string, T>, locale: string | undefined, options: object, make: () => T): T {
  const key = `${locale ?? ""}|${JSON.stringify(options)}`;
  let formatter = cache.get(key);
  if (!formatter) {
    formatter = make();
    cache.set(key, formatter);
  }
  return formatter;
}

/** The fields a toLocale*String call fills in when its options name none of its kind. */
function withDefaults(kind: Kind, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormatOptions {
  if (options.dateStyle !== undefined || options.timeStyle !== undefined) return options;
  const names = (fields: readonly (keyof Intl.DateTimeFormatOptions)[]) => fields.some((f) => options[f] !== undefined);
  const named = kind === "date" ? names(DATE_FIELDS) : kind === "time" ? names(TIME_FIELDS) : names(DATE_FIELDS) || names(TIME_FIELDS);
  if (named) return options;
  if (kind === "date") return { ...DATE_DEFAULTS, ...options };
  if (kind === "time") return { ...TIME_DEFAULTS, ...options };
  return { ...DATE_DEFAULTS, ...TIME_DEFAULTS, ...options };
}

function formatDate(kind: Kind, time: number | Date, locale: string | undefined, options: Intl.DateTimeFormatOptions): string {
  // A formatter throws on an invalid date, where the toLocale* calls answer this.
  if (Number.isNaN(Number(time))) return "Invalid Date";
  const full = withDefaults(kind, options);
  return cached(dateFormats, locale, full, () => new Intl.DateTimeFormat(locale, full)).format(time);
}

/** As `new Date(time).toLocaleString(locale, options)`. */
export const localeDateTime = (time: number | Date, locale?: string, options: Intl.DateTimeFormatOptions = {}) =>
  formatDate("any", time, locale, options);

/** As `new Date(time).toLocaleDateString(locale, options)`. */
export const localeDate = (time: number | Date, locale?: string, options: Intl.DateTimeFormatOptions = {}) =>
  formatDate("date", time, locale, options);

/** As `new Date(time).toLocaleTimeString(locale, options)`. */
export const localeTime = (time: number | Date, locale?: string, options: Intl.DateTimeFormatOptions = {}) =>
  formatDate("time", time, locale, options);

/** As `value.toLocaleString(locale, options)`. */
export const localeNumber = (value: number, locale?: string, options: Intl.NumberFormatOptions = {}) =>
  cached(numberFormats, locale, options, () => new Intl.NumberFormat(locale, options)).format(value);
