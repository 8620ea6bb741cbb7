// The phone's pictures of the docs: the page in headless Chromium at 390x844, device scale 3,
// played with touch events over the DevTools protocol, from a save past the first ride.
// Usage: node docs/scripts/phone.mjs build/web/page docs
// The page seeds its town at random, so each run shows its own town: the first ride (on a fresh
// save, by the guide's finger), the crowded edges when zoomed in, then the pause menu.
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
  // The first ride, played on a fresh save by following the guide's finger: the beacon while the
  // car carries its passenger, then the fare as it is paid.
  {
    const ridePage = await context.newPage();
    await ridePage.goto(`${origin}/icon-192.png`);
    await ridePage.evaluate(() => localStorage.clear());
    await ridePage.goto(`${origin}/`);
    await ridePage.waitForFunction(() => window.faretown?.state().inGame, null, { timeout: 60000 });
    const rideState = () => ridePage.evaluate(() => window.faretown.state());
    const rideFrame = () => ridePage.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    const rideCdp = await context.newCDPSession(ridePage);
    const finger = (type, points) => rideCdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y]) => ({ x, y, id: 4, radiusX: 4, radiusY: 4, force: 1 })) });
    let s = await rideState();
    const money = s.totalMoney, start = Date.now();
    let beaconShot = false;
    while (Date.now() - start < 120000) {
      s = await rideState();
      if (s.totalMoney > money) break;
      const trace = s.guide?.trace ?? [];
      if (trace.length < 2) { await sleep(150); continue; }
      const car = s.cars.find((c) => c.name === s.guide.car);
      const [x0, y0] = car?.onScreen ? [car.x, car.y] : trace[0];
      await finger("touchStart", [[x0 + 14, y0]]);
      await rideFrame(); await rideFrame();
      for (let i = 1; i < trace.length; i++) {
        const [ax, ay] = i === 1 ? [x0 + 14, y0] : trace[i - 1], [bx, by] = trace[i];
        const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, by - ay) / 30));
        for (let k = 1; k <= steps; k++) {
          await finger("touchMove", [[ax + ((bx - ax) * k) / steps, ay + ((by - ay) * k) / steps]]);
          await rideFrame();
        }
      }
      await rideFrame();
      await finger("touchEnd", []);
      const booked = car && car.mode === 2;
      await sleep(booked && !beaconShot ? 1500 : 300);
      if (booked && !beaconShot) {
        await ridePage.screenshot({ path: join(outDir, "phone-ride.png") });
        beaconShot = true;
      }
      await ridePage.waitForFunction((name) => {
        const now = window.faretown.state();
        const c = now.cars.find((x) => x.name === name);
        return now.guide?.stage === "done" || !c || !c.move || c.wayPoints < 2;
      }, s.guide.car, { timeout: 30000, polling: 100 }).catch(() => {});
    }
    await ridePage.waitForFunction((m) => window.faretown.state().totalMoney > m, money, { timeout: 10000, polling: 20 })
      .catch(() => console.log("the first ride was not paid"));
    await sleep(350);
    await ridePage.screenshot({ path: join(outDir, "phone-fare.png") });
    await ridePage.close();
  }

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
