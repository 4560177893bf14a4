import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./base/styles/index.css";
import { chooseFontStack, restoreTheme } from "./base/theme";
import { setUiLanguage, uiLanguage } from "./base/i18n";
// Registers the answer libraries' loader with the settings start-up, which the first render begins.
import "./knowledge";
import { App } from "./App";

// Theme and language hold from the first paint, before the settings have loaded.
restoreTheme();
chooseFontStack();
setUiLanguage(uiLanguage());

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
