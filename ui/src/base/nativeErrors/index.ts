export { translateNativeError, NativeErrorTranslations } from "./translate";
export { updateTrayLanguage } from "./trayLanguage";
