import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./styles/index.css";
import { restoreTheme } from "./theme";
import { setUiLanguage, uiLanguage } from "./i18n";
import { App } from "./App";

// Theme and language hold from the first paint, before the settings have loaded.
restoreTheme();
setUiLanguage(uiLanguage());

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
