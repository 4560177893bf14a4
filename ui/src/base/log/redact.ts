const SECRET_KEY_PARTS = ["apikey", "api_key", "token", "password", "secret"];
const KEPT_CHARACTERS = 4;

function isSecretKey(key: string): boolean {
  const lower = key.toLowerCase();
  return SECRET_KEY_PARTS.some((part) => lower.includes(part));
}

function mask(text: string): string {
  const chars = Array.from(text);
  return chars.length > KEPT_CHARACTERS ? `${chars.slice(0, KEPT_CHARACTERS).join("")}****` : text;
}

function walk(value: unknown): void {
  if (value === null || typeof value !== "object") return;
  const record = value as Record<string, unknown>;
  for (const key of Object.keys(record)) {
    const child = record[key];
    if (child !== null && typeof child === "object") walk(child);
    else if (typeof child === "string" && isSecretKey(key)) record[key] = mask(child);
  }
}

/**
 * A JSON copy of logged data with secret-looking values shortened to their first four
 * characters. Only JSON-representable content survives; data JSON cannot represent at all
 * (cycles, BigInt, a bare function) gives undefined, so the raw value is never logged instead.
 */
export function redact(data: unknown): unknown {
  let copy: unknown;
  try {
    const json = JSON.stringify(data);
    if (json === undefined) return undefined;
    copy = JSON.parse(json);
  } catch {
    return undefined;
  }
  walk(copy);
  return copy;
}
