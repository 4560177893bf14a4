import { redact } from "./redact";

export const LogLevel = {
  DEBUG: 0,
  INFO: 1,
  WARN: 2,
  ERROR: 3,
  CRITICAL: 4,
} as const;
export type LogLevel = (typeof LogLevel)[keyof typeof LogLevel];
type LevelName = keyof typeof LogLevel;

export interface LogEntry {
  timestamp: Date;
  level: LogLevel;
  message: string;
  context?: string;
  data?: unknown;
  error?: Error;
}

const MIN_LEVEL: LogLevel = LogLevel.INFO;

type Channel = "debug" | "info" | "warn" | "error";

const LEVELS: Record<LogLevel, { name: LevelName; icon: string; colour: string; channel: Channel }> = {
  [LogLevel.DEBUG]: { name: "DEBUG", icon: "\u{1F50D}", colour: "#888888", channel: "debug" },
  [LogLevel.INFO]: { name: "INFO", icon: "\u2139\uFE0F", colour: "#4A90E2", channel: "info" },
  [LogLevel.WARN]: { name: "WARN", icon: "\u26A0\uFE0F", colour: "#F5A623", channel: "warn" },
  [LogLevel.ERROR]: { name: "ERROR", icon: "\u274C", colour: "#D0021B", channel: "error" },
  [LogLevel.CRITICAL]: { name: "CRITICAL", icon: "\u{1F525}", colour: "#FF0080", channel: "error" },
};

export function formatLogLine(entry: LogEntry): string {
  const level = LEVELS[entry.level];
  const context = entry.context ? ` [${entry.context}]` : "";
  return `[${entry.timestamp.toISOString()}] ${level.icon} ${level.name}${context}: ${entry.message}`;
}

/**
 * The page's console logger; each module creates one under its own context name. Entries below
 * INFO are dropped, data is logged as a redacted copy, and logging never throws.
 */
export class Logger {
  constructor(private readonly context?: string) {}

  debug(message: string, data?: unknown): void {
    this.write(LogLevel.DEBUG, message, data);
  }

  info(message: string, data?: unknown): void {
    this.write(LogLevel.INFO, message, data);
  }

  warn(message: string, data?: unknown): void {
    this.write(LogLevel.WARN, message, data);
  }

  /** The second argument is the entry's error when it is an Error object, else its data. */
  error(message: string, errorOrData?: unknown, data?: unknown): void {
    if (errorOrData instanceof Error) this.write(LogLevel.ERROR, message, data, errorOrData);
    else this.write(LogLevel.ERROR, message, errorOrData ?? data);
  }

  critical(message: string, errorOrData?: unknown, data?: unknown): void {
    if (errorOrData instanceof Error) this.write(LogLevel.CRITICAL, message, data, errorOrData);
    else this.write(LogLevel.CRITICAL, message, errorOrData ?? data);
  }

  private write(level: LogLevel, message: string, data?: unknown, error?: Error): void {
    if (level < MIN_LEVEL) return;
    try {
      const entry: LogEntry = { timestamp: new Date(), level, message, context: this.context };
      if (data !== undefined) entry.data = redact(data);
      if (error) entry.error = error;
      const { colour, channel } = LEVELS[level];
      const out = console[channel];
      out(`%c${formatLogLine(entry)}`, `color: ${colour}`);
      if (entry.data !== undefined) out("Data:", entry.data);
      if (entry.error && level >= LogLevel.ERROR) {
        out("Error:", entry.error);
        out("Stack:", entry.error.stack);
      }
    } catch {
      // A broken console must not break the caller.
    }
  }
}
