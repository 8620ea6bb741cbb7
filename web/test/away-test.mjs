// Earnings while away on the page, on a phone: a save from eight hours ago pays at start with the
// "Welcome back" panel; the page hidden for a short while pays nothing when shown, hidden for two
// hours it pays those two hours, once. The page's clock is Date.now(), moved here by the test.
//   node web/test/away-test.mjs PAGE_DIR [SCREENSHOT_DIR]
import assert from "node:assert/strict";
import { launchChromium, PHONE } from "./phone.mjs";
import { startServer } from "../tools/serve.mjs";

const [pageDir, shots] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node web/test/away-test.mjs PAGE_DIR [SCREENSHOT_DIR]");
  process.exit(2);
}
const HOUR = 3600 * 1000;
const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();

try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  // A clock the test moves: Date.now() plus an offset, and a page visibility the test sets.
  await page.addInitScript(() => {
    const realNow = Date.now.bind(Date);
    window.__awayOffset = 0;
    Date.now = () => realNow() + window.__awayOffset;
    window.__hidden = false;
    Object.defineProperty(document, "hidden", { configurable: true, get: () => window.__hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true,
                                                         get: () => (window.__hidden ? "hidden" : "visible") });
  });
  const state = () => page.evaluate(() => window.faretown.state());
  const townUp = () => page.waitForFunction(() => window.faretown?.state()?.inGame === true, null,
                                            { timeout: 120000, polling: 100 });
  const setHidden = (hidden) => page.evaluate((h) => {
    window.__hidden = h;
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  const later = (ms) => page.evaluate((m) => { window.__awayOffset += m; }, ms);

  await page.goto(`${origin}/`);
  const savedAt = (Date.now() - 8 * HOUR) / 1000;
  await page.evaluate((t) => {
    localStorage.clear();
    localStorage.setItem("faretown.prefs", `faretown-prefs 1\nfirstRideDone int 1\nsavedAt float ${t}\ntotalMoney float 500\nend\n`);
  }, savedAt);
  await page.reload();
  await townUp();
  await page.waitForFunction(() => window.faretown.state().away?.panel === true, null, { timeout: 30000, polling: 100 });
  let s = await state();
  assert.equal(s.away.paid, 115, "eight hours of the default fleet pay $115");
  assert.ok(Math.abs(s.away.seconds - 8 * 3600) < 120, `away ${s.away.seconds} s`);
  assert.equal(s.totalMoney, 615);
  if (shots) await page.screenshot({ path: `${shots}/phone-welcome.png` });

  // Hidden half a minute: nothing.
  await setHidden(true);
  await later(30 * 1000);
  await setHidden(false);
  s = await state();
  assert.equal(s.totalMoney, 615, "half a minute hidden pays nothing");

  // Hidden two hours: those two hours, once.
  await setHidden(true);
  await later(2 * HOUR);
  await setHidden(false);
  await page.waitForFunction(() => window.faretown.state().totalMoney > 615, null, { timeout: 30000, polling: 100 });
  s = await state();
  assert.equal(s.away.paid, 28, "two hours hidden pay floor(4 * 7200 * 4 / 4000)");
  assert.equal(s.totalMoney, 643);
  assert.match(await page.evaluate(() => localStorage.getItem("faretown.prefs")), /totalMoney float 643\n/);
  // Shown again straight away: nothing more.
  await setHidden(true);
  await setHidden(false);
  assert.equal((await state()).totalMoney, 643, "nothing is paid twice");
  console.log("away-test: a night pays $115 at start, 30 s hidden nothing, 2 h hidden $28 once");
} finally {
  await browser.close();
  server.close();
}
