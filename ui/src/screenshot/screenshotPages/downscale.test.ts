import { describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { clipboardImages, downscaleImage, downscaledSize, type ImageDeps } from "./downscale";

function fakeImages(width: number, height: number, withContext = true) {
  const ops: string[] = [];
  const bitmap = { width, height, close: vi.fn() };
  const canvasSizes: [number, number][] = [];
  const deps: ImageDeps = {
    decode: async () => bitmap,
    canvas(w, h) {
      canvasSizes.push([w, h]);
      const context = {
        fillStyle: "" as string | CanvasGradient | CanvasPattern,
        fillRect: (...a: number[]) => ops.push(`fill ${String(context.fillStyle)} ${a.join(",")}`),
        drawImage: (_: never, ...a: number[]) => ops.push(`draw ${a.join(",")}`),
      };
      return { context: withContext ? context : null, toDataUrl: (type, q) => `data:${type};q=${q}` };
    },
  };
  return { deps, ops, bitmap, canvasSizes };
}

describe("downscaleImage", () => {
  it.each([
    [3200, 1000, 1600, 500],
    [800, 600, 800, 600],
    [1000, 4000, 400, 1600],
    [5000, 1, 1600, 1],
  ])("%i x %i becomes %i x %i", (w, h, tw, th) => {
    expect(downscaledSize(w, h)).toEqual({ width: tw, height: th });
  });

  it("paints white under the image, encodes JPEG at 0.8 and releases the bitmap", async () => {
    const { deps, ops, bitmap, canvasSizes } = fakeImages(3200, 1000);
    expect(await downscaleImage(new Blob(["x"]), deps)).toBe("data:image/jpeg;q=0.8");
    expect(canvasSizes).toEqual([[1600, 500]]);
    expect(ops).toEqual(["fill #ffffff 0,0,1600,500", "draw 0,0,1600,500"]);
    expect(bitmap.close).toHaveBeenCalledTimes(1);
  });

  it("fails with the unreadable-image message when decoding or drawing is impossible", async () => {
    setUiLanguage("zh");
    const undecodable: ImageDeps = { ...fakeImages(1, 1).deps, decode: () => Promise.reject(new Error("bad")) };
    await expect(downscaleImage(new Blob(["x"]), undecodable)).rejects.toThrow("无法读取这张图片");
    const { deps, bitmap } = fakeImages(10, 10, false);
    await expect(downscaleImage(new Blob(["x"]), deps)).rejects.toThrow("无法读取这张图片");
    expect(bitmap.close).toHaveBeenCalledTimes(1);
  });
});

describe("clipboardImages", () => {
  it("keeps only the image files of a paste", () => {
    const png = new File(["1"], "a.png", { type: "image/png" });
    const item = (kind: string, type: string, file: File | null) => ({ kind, type, getAsFile: () => file });
    const items = [
      item("file", "image/png", png),
      item("string", "image/png", null),
      item("file", "application/pdf", new File(["2"], "b.pdf")),
    ];
    expect(clipboardImages({ items } as unknown as DataTransfer)).toEqual([png]);
    expect(clipboardImages(null)).toEqual([]);
  });
});
