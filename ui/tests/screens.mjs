// The main states of the window, one small entry each, shared by the screenshots
// (scripts/screenshots.sh), the accessibility tests of the built page (tests/browser/look.test.mjs)
// and the layout test of the real program (tests/fullstack/look.test.mjs).
//
//   { name: "settings-general", setup: "returning", show: (ui) => openSettings(ui, "general") }
//
// `setup` names the stored data a state starts from (SETUPS below; each harness builds it).
// `inView` (optional) lists the controls a user must find on screen there without scrolling.
// `show` brings a freshly loaded page there with the helpers every harness gives:
//   ui.click(labels)          clicks the visible control whose accessible name, title or text is
//                             one of `labels` (a [zh, en] pair or a string); throws when none is
//   ui.clickSelector(css)     waits for the element and clicks it
//   ui.type(css, text)        types into an input as a person would (React sees the change)
//   ui.waitFor(fn, arg)       waits until `fn(arg)` run in the page answers something truthy
export const label = (zh, en) => [zh, en];

export const SETTINGS_SECTIONS = ["account", "ai", "profile", "screen", "general", "about"];

export async function openSettings(ui, section) {
  await ui.click(label("设置", "Settings"));
  await ui.clickSelector(`[data-section="${section}"]`);
}

const emailField = () => document.querySelector('input[type="email"]');

/** Opens the history panel, clicks `control` in it and waits for `opened` to show. */
const fromHistory = (control, opened) => async (ui) => {
  await ui.click(label("历史记录", "History"));
  await ui.clickSelector(control);
  await ui.waitFor((selector) => document.querySelector(selector), opened);
};

export const STATES = [
  // A returning user who never accepted the current terms is asked under the title bar.
  { name: "first-screen", setup: "returning", inView: ['[data-testid="policy-banner"]'], show: async () => {} },
  ...SETTINGS_SECTIONS.map((section) => ({
    name: `settings-${section}`,
    setup: "returning",
    show: (ui) => openSettings(ui, section),
  })),
  {
    name: "settings-ai-keys",
    setup: "returning",
    show: async (ui) => {
      await openSettings(ui, "ai");
      await ui.click(label("其他服务的 Key（4）", "Keys for other services (4)"));
      // Scrolled down to the key rows (again, should a render put the panel back at the top).
      await ui.waitFor(() => {
        const row = document.querySelector('[data-testid="key-groq"]');
        row?.scrollIntoView({ block: "start" });
        return row && row.getBoundingClientRect().top < 200;
      });
    },
  },
  // Where the system cannot hide the window from capture (X11; the browser's fake shell too),
  // switching protection on leaves the switch off, disabled, with the reason.
  // Switched on, the phone screen section shows the phone page's QR code and the pairing code.
  {
    name: "settings-screen-on",
    setup: "returning",
    inView: ['[data-testid="phone-connect"] img'],
    show: async (ui) => {
      await openSettings(ui, "screen");
      await ui.clickSelector('[role="switch"]');
      await ui.waitFor(() => document.querySelector('[data-testid="phone-connect"] img'));
    },
  },
  {
    name: "settings-protection-unavailable",
    setup: "returning",
    show: async (ui) => {
      await openSettings(ui, "general");
      await ui.click(label("不被截屏和录屏捕获", "Hide from screen capture"));
      await ui.waitFor(() => document.querySelector('[role="switch"]:disabled'));
    },
  },
  {
    name: "library-editor",
    setup: "returning",
    show: async (ui) => {
      await openSettings(ui, "profile");
      await ui.click(label("管理问答库", "Manage libraries"));
    },
  },
  {
    name: "feedback",
    setup: "returning",
    show: async (ui) => {
      await openSettings(ui, "about");
      await ui.click(label("问题反馈", "Feedback"));
    },
  },
  // A new user is asked to sign in as soon as the page knows there is no saved session.
  { name: "sign-in", setup: "newUser", show: (ui) => ui.waitFor(emailField) },
  {
    name: "sign-in-code",
    setup: "newUser",
    show: async (ui) => {
      await ui.waitFor(emailField);
      await ui.type('input[type="email"]', "new.user@example.com");
      await ui.click(label("获取验证码", "Send code"));
      await ui.waitFor(() => document.querySelector('input[inputmode="numeric"]'));
    },
  },
  {
    name: "terms",
    setup: "newUser",
    show: async (ui) => {
      await ui.waitFor(emailField);
      await ui.click(label("《服务条款》", "Terms of Service"));
    },
  },
  { name: "policy-document", setup: "returning", show: (ui) => ui.click(label("查看全文", "Read policy")) },
  { name: "history", setup: "returning", show: (ui) => ui.click(label("历史记录", "History")) },
  {
    name: "history-progress",
    setup: "returning",
    show: fromHistory('[data-testid="history-progress"]', '[data-testid="progress-dialog"]'),
  },
  { name: "review", setup: "returning", show: fromHistory('[data-testid="history-review"]', '[role="dialog"]') },
  // The live panel starts at "Before you start" while the session has no answers.
  { name: "live-preflight", setup: "returning", show: (ui) => ui.waitFor(openLivePanel) },
  // The mock interview's set-up, opened from "Before you start" in the default window.
  {
    name: "live-mock",
    setup: "returningOverlay",
    inView: ['[data-testid="mock-start"]'],
    show: async (ui) => {
      await ui.waitFor(openLivePanel);
      await ui.clickSelector('[data-testid="preflight-mock"]');
      await ui.waitFor(() => document.querySelector('[data-testid="mock-setup"]'));
    },
  },
  // A stored interview reopened from the history: its questions beside the chat column.
  { name: "live-reopened", setup: "returning", show: reopenInterview },
  // The overlay in the default window: "Before you start" (at its top, and scrolled to the
  // listening settings), a reopened interview's answer card, and the session summary after
  // listening started and stopped on it.
  {
    name: "live-overlay-preflight",
    setup: "returningOverlay",
    inView: ['[data-testid="policy-banner"]', '[data-testid="preflight-start"]'],
    show: (ui) => ui.waitFor(openLivePanel),
  },
  {
    name: "live-overlay-settings",
    setup: "returningOverlay",
    show: async (ui) => {
      await ui.waitFor(openLivePanel);
      const scrolledToEnd = () => {
        const rows = document.querySelector('[data-testid="preflight-panel"] .hud-scroll');
        if (!rows) return false;
        rows.scrollTop = rows.scrollHeight;
        return rows.scrollTop > 0 && rows.scrollTop + rows.clientHeight >= rows.scrollHeight - 1;
      };
      // Once more after a frame: a late layout change (the policy banner arriving) moves it back.
      await ui.waitFor(scrolledToEnd);
      await ui.waitFor(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true)))));
      await ui.waitFor(scrolledToEnd);
    },
  },
  { name: "live-overlay-answer", setup: "returningOverlay", show: reopenInterview },
  // The control bar's pop-outs over the answer card: display options and the shortcut help.
  {
    name: "live-overlay-display",
    setup: "returningOverlay",
    inView: ['[data-testid="display-popout"]'],
    show: popoutOverAnswer("display-button", "display-popout"),
  },
  {
    name: "live-overlay-shortcuts",
    setup: "returningOverlay",
    inView: ['[data-testid="shortcuts-popout"]'],
    show: popoutOverAnswer("shortcuts-button", "shortcuts-popout"),
  },
  { name: "live-overlay-summary", setup: "returningOverlay", show: summaryAfterStop },
  // The session summary in split view's left column.
  { name: "live-summary", setup: "returning", show: summaryAfterStop },
  // Listening from "Before you start", in split view and in the overlay. Last of their set-ups:
  // the capture runs on after the screenshot.
  { name: "live-listening", setup: "returning", show: startListening },
  { name: "live-overlay-listening", setup: "returningOverlay", show: startListening },
];

async function summaryAfterStop(ui) {
  await reopenInterview(ui);
  const listening = (on) => document.querySelector('[data-testid="live-status"]')?.dataset.listening === String(on);
  await ui.clickSelector('[data-testid="live-toggle"]');
  await ui.waitFor(listening, true);
  await ui.clickSelector('[data-testid="live-toggle"]');
  await ui.waitFor(() => document.querySelector('[data-testid="session-summary"]'));
}

async function startListening(ui) {
  await ui.waitFor(openLivePanel);
  await ui.clickSelector('[data-testid="preflight-start"]');
  await ui.waitFor(() => document.querySelector('[data-testid="live-status"]')?.dataset.listening === "true");
}

function popoutOverAnswer(button, popout) {
  return async (ui) => {
    await reopenInterview(ui);
    await ui.clickSelector(`[data-testid="${button}"]`);
    await ui.waitFor((selector) => document.querySelector(selector), `[data-testid="${popout}"]`);
  };
}

async function reopenInterview(ui) {
  await ui.click(label("历史记录", "History"));
  await ui.clickSelector('[data-testid="history-item"] button');
  await ui.waitFor(openLivePanel);
  await ui.waitFor(() => document.querySelector('[data-testid="live-main"]')?.dataset.case !== "preflight");
}

/** Opens the live panel from the title bar unless it is open; true once it shows (run in the page). */
export function openLivePanel() {
  if (document.querySelector('[data-testid="live-workspace"]')) return true;
  document.querySelector('button[aria-label="实时收听"], button[aria-label="Live listening"]')?.click();
  return false;
}

/** The states whose names start with one of `prefixes` (all when none are given). */
export function statesMatching(prefixes = []) {
  const states = STATES.filter((s) => prefixes.length === 0 || prefixes.some((p) => s.name.startsWith(p)));
  if (states.length === 0) throw new Error(`no state matches ${prefixes.join(", ")}`);
  return states;
}

// Run inside the page by each harness's ui.click and ui.type (self-contained on purpose).
export function clickControlNamed(names) {
  const visible = (el) => el.getClientRects().length > 0;
  const namesOf = (el) => [el.getAttribute("aria-label"), el.getAttribute("title"), el.textContent?.trim()];
  const controls = [...document.querySelectorAll("button, a, [role=button], [role=tab], [role=radio]")].filter(visible);
  const hit = controls.find((el) => namesOf(el).some((n) => n && names.includes(n)));
  hit?.click();
  return !!hit;
}

export function typeInto({ selector, text }) {
  const input = document.querySelector(selector);
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), "value").set;
  setter.call(input, text);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

export const THEMES = ["dark", "light"];
export const LANGUAGES = ["zh", "en"];

const RETURNING_SETTINGS = { provider: "groq", model: "qwen/qwen3.8-27b", whisperProvider: "groq" };
const RETURNING_SECRETS = { groq: "gsk-screens-test-key-0001" };

/**
 * What each set-up has stored when the program starts:
 * - settings: the page's settings ("settings.json", key "settings"); theme and language are added;
 * - secrets: entries of the credential store;
 * - history: the sample conversations of fixtures/conversations.mjs are stored;
 * - backend: the hosted backend is a fake the harness starts, so sign-in works.
 * Groq, the returning user's provider, is always a fake that answers.
 */
export const SETUPS = {
  // A user with a Groq key and a filled history.
  returning: { settings: RETURNING_SETTINGS, secrets: RETURNING_SECRETS, history: true },
  // The same user with the overlay layout instead of the split view.
  returningOverlay: { settings: { ...RETURNING_SETTINGS, interviewLayout: "hud" }, secrets: RETURNING_SECRETS, history: true },
  // Nothing stored, provider the cloud: the sign-in dialog opens by itself.
  newUser: { settings: {}, secrets: {}, history: false, backend: true },
};
