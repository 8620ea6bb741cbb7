// What the phone scripts share: the page served and opened in headless Chromium at 390x844, device
// scale 3, with touch, on a fresh save or on the save past the first ride, and a finger that drags,
// pinches and taps over the DevTools protocol as a real one does.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fingerAlong, launchChromium } from "../../web/test/phone.mjs";
import { startServer } from "../../web/tools/serve.mjs";

// The save past the first ride, as the window's pictures use it.
export const PAST_FIRST_RIDE = readFileSync(new URL("save/prefs.txt", import.meta.url), "utf8");

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The page served from pageDir and a portrait phone to open it on; close() ends both.
export async function startPhone(pageDir) {
  const server = await startServer(pageDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const close = async () => { await browser.close(); server.close(); };
  // A tab on the page with the given save (none: a fresh one), once the town is in play.
  const open = async (prefs = null) => {
    const page = await context.newPage();
    await page.goto(`${origin}/icon-192.png`);
    await page.evaluate((p) => { localStorage.clear(); if (p) localStorage.setItem("faretown.prefs", p); }, prefs);
    await page.goto(`${origin}/`);
    await page.waitForFunction(() => window.faretown?.state().inGame, null, { timeout: 60000 });
    return controls(page, await context.newCDPSession(page));
  };
  return { open, close };
}

// touch(type, points) sends one touch event with a finger at each [x, y] (CSS pixels).
function controls(page, cdp) {
  const state = () => page.evaluate(() => window.faretown.state());
  const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], i) => ({ x, y, id: 7 + i, radiusX: 4, radiusY: 4, force: 1 })) });
  // One finger through the points, 30 px a step and a frame each, as a finger drags.
  const stroke = async (points) => {
    await touch("touchStart", [points[0]]);
    await frame(); await frame();
    for (let i = 1; i < points.length; i++) {
      const [ax, ay] = points[i - 1], [bx, by] = points[i];
      const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 30));
      for (let k = 1; k <= steps; k++) {
        await touch("touchMove", [[ax + ((bx - ax) * k) / steps, ay + ((by - ay) * k) / steps]]);
        await frame();
      }
    }
    await frame();
    await touch("touchEnd", []);
  };
  // A player's stroke, as the browser test's finger draws one: pressed, held until the car is
  // selected, moved along at a person's pace, rested a moment at the end and lifted.
  const fingerStroke = async (points) => {
    await touch("touchStart", [points[0]]);
    let s = await state();
    for (let i = 0; i < 30 && !s.isSelect; i++) { await frame(); s = await state(); }
    if (s.isSelect) await fingerAlong(touch, points[0], points.slice(1), async () => (await state()).isSelect);
    for (let i = 0; i < 6; i++) await frame();
    await touch("touchEnd", []);
    return s.isSelect;
  };
  // Two fingers around (cx, cy), from `from` to `to` px either side: apart zooms in, together out.
  const pinch = async (from, to, cx = 195, cy = 420) => {
    for (let i = 0; i <= 10; i++) {
      const half = from + ((to - from) * i) / 10;
      await touch(i === 0 ? "touchStart" : "touchMove", [[cx - half, cy], [cx + half, cy]]);
      await frame();
    }
    await touch("touchEnd", []);
    await frame();
  };
  const tap = async ({ x, y }) => {
    await touch("touchStart", [[x, y]]); await frame();
    await touch("touchEnd", []); await frame(); await frame();
  };
  const shot = (dir, name) => page.screenshot({ path: join(dir, name) });
  return { page, state, frame, touch, stroke, fingerStroke, pinch, tap, shot };
}
