/** Waits between attempts to read stored data: quick at first, then every 30 s while the page runs. */
export const READ_RETRY_DELAYS_MS = [500, 2000, 5000, 15000, 30000];

/**
 * Reads until a read succeeds. A failed read is never taken for "nothing stored": `onFailure`
 * hears each one (with its attempt number, from 1) and the read is tried again later.
 */
export async function readUntilDone<T>(read: () => Promise<T>, onFailure: (error: unknown, attempt: number) => void): Promise<T> {
  for (let attempt = 1; ; attempt++) {
    try {
      return await read();
    } catch (error) {
      onFailure(error, attempt);
    }
    const delay = READ_RETRY_DELAYS_MS[Math.min(attempt, READ_RETRY_DELAYS_MS.length) - 1];
    await new Promise((resolve) => setTimeout(resolve, delay));
  }
}
