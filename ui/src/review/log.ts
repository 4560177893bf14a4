import { Logger } from "../log";

export const reviewLog = new Logger("Review");
