// Runs inside the page (self-contained): lists the text on screen that has no room. A text is
//  - squeezed: four or more characters in an element narrower than 60 px that breaks them over
//    several lines (a short label that fits on one line is fine however narrow);
//  - cut off: clipped by its own box without an ellipsis;
//  - covered: hidden under another part of the page that is not a dialog, pop-out or toast laid
//    over it;
// and nothing may be wider than the window. Inputs count with their value or placeholder.
export function layoutProblems() {
  const problems = [];
  const width = window.innerWidth;
  const describe = (el, text) => `${el.tagName.toLowerCase()}${el.dataset.testid ? `[${el.dataset.testid}]` : ""} "${text.slice(0, 40)}"`;
  const shown = (el) => {
    if (el.getClientRects().length === 0) return false;
    const cs = getComputedStyle(el);
    return cs.visibility !== "hidden" && Number(cs.opacity) > 0;
  };
  // Inside a part that scrolls sideways (code blocks, wide tables) width is not a problem.
  const scrollsSideways = (el) => {
    for (let p = el.parentElement; p; p = p.parentElement) {
      const overflow = getComputedStyle(p).overflowX;
      if ((overflow === "auto" || overflow === "scroll") && p.scrollWidth > p.clientWidth) return true;
    }
    return false;
  };
  // Laid over the page on purpose: fixed layers, and pop-outs raised above their neighbours.
  const isLayer = (cs) => cs.position === "fixed" || (cs.position === "absolute" && Number(cs.zIndex) > 0);
  const inLayer = (el) => {
    for (let p = el; p; p = p.parentElement) if (isLayer(getComputedStyle(p))) return p;
    return null;
  };
  const ownText = (el) => {
    if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) {
      return el.type === "hidden" || el.type === "checkbox" || el.type === "radio" ? "" : el.value || el.placeholder;
    }
    return [...el.childNodes]
      .filter((n) => n.nodeType === Node.TEXT_NODE)
      .map((n) => n.textContent)
      .join("")
      .trim();
  };
  const lineCount = (el) => {
    if (el instanceof HTMLInputElement) return 1;
    const cs = getComputedStyle(el);
    const line = parseFloat(cs.lineHeight) || parseFloat(cs.fontSize) * 1.4;
    const padding = parseFloat(cs.paddingTop) + parseFloat(cs.paddingBottom);
    if (el instanceof HTMLTextAreaElement) return Math.round((el.scrollHeight - padding) / line);
    const range = document.createRange();
    const tops = new Set();
    for (const node of el.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE || !node.textContent.trim()) continue;
      range.selectNodeContents(node);
      for (const r of range.getClientRects()) tops.add(Math.round(r.top));
    }
    return tops.size;
  };

  for (const el of document.body.querySelectorAll("*")) {
    if (!shown(el)) continue;
    const rect = el.getBoundingClientRect();
    if (rect.width <= 1 || rect.height <= 1) continue; // not drawn, or visually hidden for screen readers
    if (rect.width > width + 1 && !scrollsSideways(el))
      problems.push(`wider than the window (${Math.round(rect.width)} px): ${describe(el, ownText(el))}`);
    const text = ownText(el);
    if (!text) continue;
    const chars = [...text].length;
    if (chars >= 4 && rect.width < 60 && lineCount(el) > 1) {
      problems.push(`squeezed to ${Math.round(rect.width)} px: ${describe(el, text)}`);
    }
    const cs = getComputedStyle(el);
    const clips = cs.overflowX === "hidden" || cs.overflowX === "clip";
    if (clips && cs.textOverflow !== "ellipsis" && el.scrollWidth > el.clientWidth + 1 && !(el instanceof HTMLTextAreaElement)) {
      problems.push(`cut off: ${describe(el, text)}`);
    }
    // What lies on top of the middle of the text's first line.
    if (el instanceof HTMLInputElement || el instanceof HTMLTextAreaElement) continue;
    const range = document.createRange();
    const first = [...el.childNodes].find((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
    range.selectNodeContents(first);
    const box = range.getClientRects()[0];
    if (!box || box.bottom <= 0 || box.top >= window.innerHeight || box.right <= 0 || box.left >= width) continue;
    const x = Math.min(box.left + box.width / 2, width - 1);
    const y = box.top + box.height / 2;
    // Text scrolled out of its panel's view is not on screen at all.
    let clipped = false;
    for (let p = el.parentElement; p && !clipped; p = p.parentElement) {
      const overflow = getComputedStyle(p).overflowY;
      if (overflow === "visible") continue;
      const r = p.getBoundingClientRect();
      clipped = y < r.top || y > r.bottom || x < r.left || x > r.right;
    }
    if (clipped) continue;
    const hit = document.elementFromPoint(x, y);
    if (!hit || el.contains(hit) || hit.contains(el)) continue;
    const layer = inLayer(hit);
    if (layer && !layer.contains(el)) continue; // a dialog, pop-out, backdrop or toast over the page
    problems.push(`covered by ${describe(hit, ownText(hit))}: ${describe(el, text)}`);
  }
  return problems;
}

// Runs inside the page (self-contained): the selectors among `selectors` whose element is missing
// or not wholly on screen: outside the window, or scrolled out of a panel that clips it.
export function notInView(selectors) {
  const inside = (r, box) => r.left >= box.left - 1 && r.right <= box.right + 1 && r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
  const window_ = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
  return selectors.filter((selector) => {
    const el = document.querySelector(selector);
    if (!el || el.getClientRects().length === 0) return true;
    const rect = el.getBoundingClientRect();
    if (!inside(rect, window_)) return true;
    for (let p = el.parentElement; p; p = p.parentElement) {
      const cs = getComputedStyle(p);
      if (cs.overflowX === "visible" && cs.overflowY === "visible") continue;
      if (!inside(rect, p.getBoundingClientRect())) return true;
    }
    return false;
  });
}
