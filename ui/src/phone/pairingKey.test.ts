import { describe, expect, it } from "vitest";
import {
  PAIRING_ALPHABET,
  formatPairingKey,
  generatePairingKey,
  normalizePairingKey,
  phonePageAddress,
  screenChannelName,
} from "./pairingKey";

describe("generatePairingKey", () => {
  it("skips bytes of 248 or more and keeps drawing until 12 symbols", () => {
    // First draw: only two usable bytes; later draws: all usable.
    let draw = 0;
    const key = generatePairingKey((n) => {
      draw++;
      const bytes = new Uint8Array(n).fill(draw === 1 ? 255 : 31 + draw);
      if (draw === 1) {
        bytes[3] = 0;
        bytes[10] = 247;
      }
      return bytes;
    });
    expect(key).toHaveLength(12);
    expect(key.slice(0, 2)).toBe(PAIRING_ALPHABET[0] + PAIRING_ALPHABET[247 % 31]);
    expect(key.slice(2)).toBe(PAIRING_ALPHABET[33 % 31].repeat(10));
  });

  it("uses only alphabet symbols with the strong default source", () => {
    for (let i = 0; i < 50; i++) expect(generatePairingKey()).toMatch(/^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{12}$/);
  });
});

describe("normalizePairingKey", () => {
  it.each([
    ["abcd-efgh-jk23", "ABCDEFGHJK23"],
    [" abcd efgh\tjk23 ", "ABCDEFGHJK23"],
    ["ABCDEFGHJK23", "ABCDEFGHJK23"],
    ["ABCDEFGHJK2I", undefined],
    ["ABCDEFGHJK2L", undefined],
    ["ABCDEFGHJK2O", undefined],
    ["ABCDEFGHJK20", undefined],
    ["ABCDEFGHJK21", undefined],
    ["ABCD-EFGH-JK2", undefined],
    ["ABCD-EFGH-JK234", undefined],
    ["", undefined],
  ])("%j -> %j", (text, key) => {
    expect(normalizePairingKey(text)).toBe(key);
  });
});

it("formats, names and addresses a key", () => {
  expect(formatPairingKey("ABCDEFGHJK23")).toBe("ABCD-EFGH-JK23");
  expect(formatPairingKey("ABCDE")).toBe("ABCDE");
  expect(screenChannelName("ABCDEFGHJK23")).toBe("zorv-screen-ABCDEFGHJK23");
  expect(phonePageAddress("ABCDEFGHJK23", "https://x.test/downloads/zorv/screen/")).toBe(
    "https://x.test/downloads/zorv/screen/#k=ABCDEFGHJK23",
  );
  expect(phonePageAddress("ABCDEFGHJK23")).toMatch(/\/downloads\/zorv\/screen\/#k=ABCDEFGHJK23$/);
});
