// The layout check of the look tests on a small page with one of each fault beside text that
// has room: it must name exactly the faulty elements.
import { after, before, it } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser } from "./harness.mjs";
import { layoutProblems } from "../layoutCheck.mjs";

let browser;
before(async () => (browser = await launchBrowser()));
after(() => browser?.close());

const PAGE = `<!doctype html><body style="margin:0;font:14px sans-serif">
  <div style="display:flex;width:400px">
    <p id="fine" style="flex:1;margin:0">A label with all the room it needs</p>
    <span id="short" style="width:40px">0/6000</span>
    <p id="squeezed" style="width:20px;margin:0">Questions appear here</p>
  </div>
  <div id="cut" style="width:50px;overflow:hidden;white-space:nowrap">A text cut off at its edge</div>
  <div id="ellipsis" style="width:50px;overflow:hidden;white-space:nowrap;text-overflow:ellipsis">A text cut with an ellipsis</div>
  <div style="position:relative;height:40px">
    <span id="label">Transcription</span>
    <div id="list" style="position:absolute;top:0;left:0;width:300px;background:#fff">Heard: what was said</div>
  </div>
  <div id="wide" style="width:600px">Too wide for the window</div>
  <div style="position:fixed;inset:auto 0 0 0;background:#000;color:#fff">A toast laid over the page</div>
  <div style="overflow-x:auto;width:300px"><pre style="margin:0;width:800px">a code line that scrolls sideways</pre></div>
</body>`;

it("names squeezed, cut off, covered and too wide text, and nothing else", async () => {
  const context = await browser.newContext({ viewport: { width: 400, height: 500 } });
  const page = await context.newPage();
  await page.setContent(PAGE);
  const problems = await page.evaluate(layoutProblems);
  await context.close();
  assert.deepEqual(problems.sort(), [
    'covered by div "Heard: what was said": span "Transcription"',
    'cut off: div "A text cut off at its edge"',
    'squeezed to 20 px: p "Questions appear here"',
    'wider than the window (600 px): div "Too wide for the window"',
  ]);
});
