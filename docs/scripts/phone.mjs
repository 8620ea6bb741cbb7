// The phone's pictures of the docs: the page in headless Chromium at 390x844, device scale 3,
// played with touch events over the DevTools protocol, from a save past the first ride.
// Usage: node docs/scripts/phone.mjs build/web/page docs
// The page seeds its town at random, so each run shows its own town: the crowded edges when zoomed
// in, then the pause menu.
import { join } from "node:path";
import { launchChromium } from "../../web/test/phone.mjs";
import { startServer } from "../../web/tools/serve.mjs";

const [pageDir, outDir = "docs"] = process.argv.slice(2);
const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${origin}/icon-192.png`);
  await page.evaluate(() => {
    localStorage.clear();
    localStorage.setItem("faretown.prefs", "faretown-prefs 1\nfirstRideDone int 1\nend\n");
  });
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.faretown?.state().inGame, null, { timeout: 60000 });
  const state = () => page.evaluate(() => window.faretown.state());
  const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 3, radiusX: 4, radiusY: 4, force: 1 })) });
  const shot = (name) => page.screenshot({ path: join(outDir, name) });
  const tap = async (p) => { await touch("touchStart", [[p.x, p.y]]); await frame(); await touch("touchEnd", []); await frame(); await frame(); };
  // Two fingers: apart zooms in, together zooms out.
  const pinch = async (from, to) => {
    for (let i = 0; i <= 10; i++) {
      const half = from + (to - from) * i / 10;
      await cdp.send("Input.dispatchTouchEvent", { type: i === 0 ? "touchStart" : "touchMove", touchPoints: [
        { x: 195 - half, y: 420, id: 5, radiusX: 4, radiusY: 4, force: 1 },
        { x: 195 + half, y: 420, id: 6, radiusX: 4, radiusY: 4, force: 1 }] });
      await frame();
    }
    await touch("touchEnd", []);
    await frame();
  };
  await sleep(7000);
  // Zoomed in, most of the town's passengers are off screen and crowd the edges.
  await pinch(40, 185);
  await pinch(40, 185);
  await sleep(1500);
  await shot("phone-markers.png");

  let s;
  s = await state();
  if (s.buttons?.PauseButton) {
    await tap(s.buttons.PauseButton);
    await sleep(500);
    await shot("phone-pause.png");
  }
} finally {
  await browser.close();
  server.close();
}
