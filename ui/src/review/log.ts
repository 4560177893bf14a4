import { Logger } from "../base/log";

export const reviewLog = new Logger("Review");
