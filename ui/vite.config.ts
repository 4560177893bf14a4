import { fileURLToPath } from "node:url";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

const uiRoot = fileURLToPath(new URL(".", import.meta.url));
const sharedConfig = fileURLToPath(new URL("../config", import.meta.url));

// The shell embeds exactly four assets (index.html, one script, one style sheet, the icon), so the
// build must never split code or CSS into further files.
export default defineConfig({
  plugins: [react(), tailwindcss()],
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
