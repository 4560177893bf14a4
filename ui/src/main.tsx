import { domAnimation, LazyMotion, MotionConfig } from "motion/react";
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
    {/* Animations follow the system's reduced-motion preference. The views animate with the light
        `m` components and only the features they use (fades, slides, springs, exits): "strict"
        refuses a full `motion` component, which would bring the whole library back. */}
    <MotionConfig reducedMotion="user">
      <LazyMotion features={domAnimation} strict>
        <App />
      </LazyMotion>
    </MotionConfig>
  </StrictMode>,
);
