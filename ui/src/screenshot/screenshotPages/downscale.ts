import { unreadableImageText } from "./texts";

const MAX_SIDE = 1600;
const JPEG_QUALITY = 0.8;

/** The size a pasted image is sent at: the longer side at most 1600 px, never below 1 px. */
export function downscaledSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, MAX_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

export interface DecodedImage {
  width: number;
  height: number;
  close(): void;
}

export interface Drawing2D {
  fillStyle: string | CanvasGradient | CanvasPattern;
  fillRect(x: number, y: number, w: number, h: number): void;
  drawImage(image: never, x: number, y: number, w: number, h: number): void;
}

export interface ImageDeps {
  decode(file: Blob): Promise<DecodedImage>;
  /** A canvas of the given size: its 2D context (or null) and its JPEG encoder. */
  canvas(width: number, height: number): { context: Drawing2D | null; toDataUrl(type: string, quality: number): string };
}

export const browserImageDeps: ImageDeps = {
  decode: (file) => createImageBitmap(file),
  canvas(width, height) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    return {
      context: canvas.getContext("2d") as Drawing2D | null,
      toDataUrl: (type, quality) => canvas.toDataURL(type, quality),
    };
  },
};

/** A pasted image as a JPEG data URL; transparency becomes white, since JPEG has no alpha. */
export async function downscaleImage(file: Blob, deps: ImageDeps = browserImageDeps): Promise<string> {
  let bitmap: DecodedImage;
  try {
    bitmap = await deps.decode(file);
  } catch {
    throw new Error(unreadableImageText());
  }
  try {
    const size = downscaledSize(bitmap.width, bitmap.height);
    const canvas = deps.canvas(size.width, size.height);
    if (!canvas.context) throw new Error(unreadableImageText());
    canvas.context.fillStyle = "#ffffff";
    canvas.context.fillRect(0, 0, size.width, size.height);
    canvas.context.drawImage(bitmap as never, 0, 0, size.width, size.height);
    return canvas.toDataUrl("image/jpeg", JPEG_QUALITY);
  } finally {
    bitmap.close();
  }
}

/** The image files of a paste. */
export function clipboardImages(data: Pick<DataTransfer, "items"> | null | undefined): File[] {
  const files: File[] = [];
  for (const item of Array.from(data?.items ?? [])) {
    if (item.kind !== "file" || !item.type.startsWith("image/")) continue;
    const file = item.getAsFile();
    if (file) files.push(file);
  }
  return files;
}
