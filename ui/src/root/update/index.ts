export { UpdateBanner, type UpdateBannerProps } from "./UpdateBanner";
export {
  manualDownloadUrl,
  nativeUpdater,
  progressPercent,
  type DownloadEvent,
  type UpdateInfo,
  type UpdateState,
  type UpdaterBridge,
} from "./updater";
