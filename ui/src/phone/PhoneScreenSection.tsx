import { useEffect, useState } from "react";
import { bilingual_text, useDiscreet, useUiLanguage } from "../base/i18n";
import { deferredModule } from "../base/lib";
import { ToggleSwitch } from "../live/listeningControls";
import { formatPairingKey, phonePageAddress } from "./pairingKey";
import { screenLinkStore, useScreenLinkStore } from "./store";

const QR_SIZE_PX = 360;

/** The QR code generator, whose code runs only when this section first asks for it. */
const qrGenerator = deferredModule(() => import("qrcode"));

/** Renders the address as a QR image; a result for an older address or a gone section is dropped. */
function useQrCode(address: string | undefined): string | undefined {
  const [qr, setQr] = useState<{ address: string; image: string }>();
  useEffect(() => {
    if (!address) return;
    let current = true;
    void (async () => {
      const { default: QRCode } = await qrGenerator.load();
      if (!current) return;
      const image = await QRCode.toDataURL(address, { margin: 1, width: QR_SIZE_PX, errorCorrectionLevel: "M" });
      if (current) setQr({ address, image });
    })().catch(() => undefined);
    return () => {
      current = false;
    };
  }, [address]);
  return qr && qr.address === address ? qr.image : undefined;
}

/** Settings page for mirroring questions and answers onto a phone. */
export function PhoneScreenSection() {
  useUiLanguage();
  useDiscreet();
  const { enabled, key, phones } = useScreenLinkStore();
  const [armed, setArmed] = useState(false);
  const paired = enabled && key !== "";
  const qr = useQrCode(paired ? phonePageAddress(key) : undefined);

  const pairAgain = () => {
    if (!armed) {
      setArmed(true);
      return;
    }
    screenLinkStore.repair();
    setArmed(false);
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-start justify-between gap-3">
        <div className="flex flex-col gap-1">
          <span className="text-sm font-medium text-neutral-100">{bilingual_text("打开手机副屏", "Phone screen")}</span>
          <p className="text-xs text-neutral-400">
            {bilingual_text(
              "实时面试时，问题和答案同时显示在手机上；共享屏幕时答案不会出现在电脑上。答案经 Zorv 云实时转发，不在云端保存。",
              "During a live interview, questions and answers also show on your phone, so they stay off a shared screen. Answers are relayed through Zorv Cloud in real time and never stored there.",
            )}
          </p>
        </div>
        <ToggleSwitch
          checked={enabled}
          label={bilingual_text("打开手机副屏", "Phone screen")}
          onClick={() => screenLinkStore.setEnabled(!enabled)}
        />
      </div>

      {paired && (
        <section className="flex flex-col gap-3" data-testid="phone-connect">
          <h3 className="text-sm font-medium text-neutral-100">{bilingual_text("连接手机", "Connect a phone")}</h3>
          <div className="flex flex-col items-center gap-2">
            {qr ? (
              <img src={qr} alt={bilingual_text("副屏二维码", "Phone screen QR code")} className="size-45 rounded bg-white p-1" />
            ) : (
              <div className="size-45 rounded bg-white p-1" data-testid="phone-qr-placeholder" />
            )}
            <p className="text-center text-xs text-neutral-400">
              {bilingual_text(
                "用手机相机扫码，在浏览器里打开副屏；可以「添加到主屏幕」当 App 用。",
                "Scan with your phone camera to open the screen in the browser; “Add to Home Screen” to use it like an app.",
              )}
            </p>
          </div>
          <div className="flex items-center justify-between text-sm">
            <span>{bilingual_text("配对码", "Pairing code")}</span>
            <span className="font-mono select-all" data-testid="phone-pairing-code">
              {formatPairingKey(key)}
            </span>
          </div>
          <div className="flex items-center justify-between text-sm">
            <span>{bilingual_text("已连接的手机", "Phones connected")}</span>
            <span data-testid="phone-count" className={phones > 0 ? "text-emerald-400" : "text-neutral-400"}>
              {phones > 0 ? bilingual_text(`${phones} 台`, String(phones)) : bilingual_text("没有", "None")}
            </span>
          </div>
          <p className="text-xs text-neutral-400">
            {bilingual_text(
              "已经添加到主屏幕的副屏，打开后输入上面的配对码即可。",
              "If the screen is already on your Home Screen, open it and type the pairing code.",
            )}
          </p>
        </section>
      )}

      {paired && (
        <div className="flex flex-col gap-1">
          <button
            type="button"
            data-testid="phone-pair-again"
            onClick={pairAgain}
            className={`self-start rounded-md bg-inset px-3 py-1.5 text-sm hover:bg-inset-soft ${armed ? "text-red-400" : "text-neutral-200"}`}
          >
            {armed ? bilingual_text("确认换新配对码", "Confirm new pairing code") : bilingual_text("重新配对", "Pair again")}
          </button>
          <p className="text-xs text-neutral-400">
            {bilingual_text(
              "换一个配对码，已经连着的手机会断开，要重新扫码。手机丢了或借给别人用过时用它。",
              "Switches to a new code; phones already connected are cut off and must scan again. Use it if a phone was lost or shared.",
            )}
          </p>
        </div>
      )}
    </div>
  );
}
