// The style sheet's type faces name the Windows and macOS fonts first. On Linux none of them
// exist, and every family the engine looks up and misses costs a font-configuration match for each
// size and weight it draws: about 70 ms before the first paint in WebKitGTK. On Linux the root
// element's data-fonts="linux" switches the sheet to the faces the Linux build depends on.
export function chooseFontStack(platform: string = typeof navigator === "undefined" ? "" : navigator.platform): void {
  if (/linux/i.test(platform)) document.documentElement.dataset.fonts = "linux";
  else delete document.documentElement.dataset.fonts;
}
