import { fileURLToPath } from "node:url";
import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

const uiRoot = fileURLToPath(new URL(".", import.meta.url));
const sharedConfig = fileURLToPath(new URL("../config", import.meta.url));

// WebKit keeps a script's text at one byte per character only when every character fits in one;
// a single Chinese letter makes it keep the whole text at two. Writing the others as \u escapes
// keeps the bundle ASCII and its text in WebKit at 1.2 MB instead of 2.3 MB.
function asciiOnly(): Plugin {
  const escape = (unit: string) => "\\u" + unit.charCodeAt(0).toString(16).padStart(4, "0");
  return {
    name: "ascii-only",
    apply: "build",
    generateBundle(_, bundle) {
      for (const chunk of Object.values(bundle)) if (chunk.type === "chunk") chunk.code = chunk.code.replace(/[\u0080-\uffff]/g, escape);
    },
  };
}

// The shell embeds exactly four assets (index.html, one script, one style sheet, the icon), so the
// build must never split code or CSS into further files.
export default defineConfig({
  plugins: [react(), tailwindcss(), asciiOnly()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    cssCodeSplit: false,
    // Images and fonts referenced by the views are inlined instead of becoming extra assets.
    assetsInlineLimit: 100_000_000,
    rolldownOptions: {
      output: { codeSplitting: false },
    },
  },
  server: {
    // The desktop shell's development build loads the page from this port.
    port: 1420,
    strictPort: true,
    fs: { allow: [uiRoot, sharedConfig] },
  },
});
