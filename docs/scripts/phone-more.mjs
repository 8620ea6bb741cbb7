// A phone ride taken as frames in a row, so the moment its drop-off comes into view can be picked
// by eye: a fresh save, the guide's finger followed, a frame every half second while the car carries.
// Usage: node docs/scripts/phone-more.mjs build/web/page OUTDIR
import { join } from "node:path";
import { launchChromium } from "../../web/test/phone.mjs";
import { startServer } from "../../web/tools/serve.mjs";

const [pageDir, outDir = "/tmp"] = process.argv.slice(2);
const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });

async function open(prefs) {
  const page = await context.newPage();
  await page.goto(`${origin}/icon-192.png`);
  await page.evaluate((p) => { localStorage.clear(); if (p) localStorage.setItem("faretown.prefs", p); }, prefs);
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => window.faretown?.state().inGame, null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  const state = () => page.evaluate(() => window.faretown.state());
  const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const finger = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id: 7, radiusX: 4, radiusY: 4, force: 1 })) });
  // One stroke through the points, 30 px a step, a frame each, as a finger drags.
  const stroke = async (points) => {
    await finger("touchStart", [points[0]]);
    await frame(); await frame();
    for (let i = 1; i < points.length; i++) {
      const [ax, ay] = points[i - 1], [bx, by] = points[i];
      const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 30));
      for (let k = 1; k <= steps; k++) {
        await finger("touchMove", [[ax + ((bx - ax) * k) / steps, ay + ((by - ay) * k) / steps]]);
        await frame();
      }
    }
    await frame();
    await finger("touchEnd", []);
  };
  return { page, state, frame, stroke };
}

try {
  {
    const { page, state, stroke } = await open(null);
    let s = await state();
    const money = s.totalMoney, start = Date.now();
    let n = 0;
    while (Date.now() - start < 120000) {
      s = await state();
      if (s.totalMoney > money) break;
      const car = s.cars.find((c) => c.name === s.guide.car);
      if (car && car.mode === 2) {
        await page.screenshot({ path: join(outDir, `ride-${String(n++).padStart(2, "0")}.png`) });
        console.log("ride", n - 1, s.guide.stage, car.mode);
      }
      const trace = s.guide?.trace ?? [];
      if (trace.length < 2) { await sleep(400); continue; }
      const [x0, y0] = car?.onScreen ? [car.x, car.y] : trace[0];
      await stroke([[x0 + 14, y0], ...trace.slice(1)]);
      await sleep(300);
      for (let t = 0; t < 40; t++) {
        const now = await state();
        const c = now.cars.find((x) => x.name === s.guide.car);
        if (now.totalMoney > money || now.guide?.stage === "done" || !c || !c.move || c.wayPoints < 2) break;
        if (c.mode === 2) {
          await page.screenshot({ path: join(outDir, `ride-${String(n++).padStart(2, "0")}.png`) });
          console.log("ride", n - 1, now.guide.stage, c.mode, now.totalMoney);
        }
        await sleep(500);
      }
    }
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
