export interface CountingServer {
  port: number;
  url: string;
  readonly connections: number;
  firstLines(): string[];
  close(): Promise<void>;
}

export function startCountingServer(): Promise<CountingServer>;

export function pictureOutcome(src: string): Promise<"loaded" | "refused">;
