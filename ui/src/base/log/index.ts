export { Logger, LogLevel, formatLogLine, type LogEntry } from "./logger";
export { redact } from "./redact";
