// Joins the transcripts of one turn. Whisper returns Chinese without spaces, so a blank is only
// put between two Latin-script pieces.

const ENDS_LATIN = /[A-Za-z0-9.,?!]$/;
const STARTS_LATIN = /^[A-Za-z0-9]/;

export function joinTurnText(pieces: Iterable<string | null | undefined>): string {
  let text = "";
  for (const raw of pieces) {
    const piece = (raw ?? "").trim();
    if (!piece) continue;
    if (text && ENDS_LATIN.test(text) && STARTS_LATIN.test(piece)) text += " ";
    text += piece;
  }
  return text;
}
