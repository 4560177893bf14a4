import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

export default defineConfig({
  plugins: [react()],
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}", "tests/unit/**/*.test.{ts,tsx}"],
    restoreMocks: true,
    unstubGlobals: true,
    // Tests that load fresh module copies take seconds when the machine is busy; a hung test
    // still fails, just not at the 5 s default.
    testTimeout: 20_000,
  },
});
