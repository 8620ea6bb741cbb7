// A crash on the phone, taken as frames in a row so the burst can be picked by eye: from a save past
// the first ride, zoomed in a little and panned so two cars are on the screen, two nearby cars are each drawn a path straight at the other, and a frame
// is saved every 0.2 s.
// Usage: node docs/scripts/phone-crash.mjs build/web/page OUTDIR
import { join } from "node:path";
import { launchChromium } from "../../web/test/phone.mjs";
import { startServer } from "../../web/tools/serve.mjs";

const [pageDir, outDir = "/tmp"] = process.argv.slice(2);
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
  const cdp = await context.newCDPSession(page);
  const state = () => page.evaluate(() => window.faretown.state());
  const frame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const finger = (type, points, id = 7) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })) });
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
  // Two fingers apart zoom in, so the cars are big enough to see.
  const pinch = async (from, to, cx = 195, cy = 420) => {
    for (let i = 0; i <= 10; i++) {
      const half = from + (to - from) * i / 10;
      await cdp.send("Input.dispatchTouchEvent", { type: i === 0 ? "touchStart" : "touchMove", touchPoints: [
        { x: cx - half, y: cy, id: 5, radiusX: 4, radiusY: 4, force: 1 },
        { x: cx + half, y: cy, id: 6, radiusX: 4, radiusY: 4, force: 1 }] });
      await frame();
    }
    await finger("touchEnd", []);
    await frame();
  };
  await sleep(3000);
  // Zoomed in a little, so the cars are big enough to see.
  await pinch(40, 80);
  await sleep(500);

  // One try: the pair's strokes, then frames until a few after the repair panel shows.
  const attempt = async (attempt) => {
    // The nearest pair of roaming cars well inside the screen, at least 60 px apart.
    const inside = (c) => c.onScreen && c.x > 15 && c.x < 375 && c.y > 120 && c.y < 700 && c.mode !== 2 && !c.move;
    let pair = null;
    console.log(JSON.stringify((await state()).cars.map((c) => [c.name, Math.round(c.x), Math.round(c.y), c.onScreen, c.mode, c.move])));
    for (let tries = 0; tries < 80 && !pair; tries++) {
      const all = (await state()).cars;
      // One finger on open ground pans: bring the nearest two cars' midpoint to the middle.
      let near = null, gap = Infinity;
      for (const a of all) for (const b of all) {
        const d = Math.hypot(a.x - b.x, a.y - b.y);
        if (a !== b && d < gap) { gap = d; near = [a, b]; }
      }
      const mx = (near[0].x + near[1].x) / 2, my = (near[0].y + near[1].y) / 2;
      if (Math.hypot(mx - 195, my - 420) > 60) {
        const dx = Math.max(-150, Math.min(150, 195 - mx)), dy = Math.max(-300, Math.min(300, 420 - my));
        await stroke([[195 - dx / 2, 780 - Math.max(0, dy)], [195 + dx / 2, 780 - Math.max(0, dy) + dy]]);
      }
      const cars = (await state()).cars.filter(inside);
      if (tries % 5 === 0) console.log("try", tries, JSON.stringify((await state()).cars.map((c) => [Math.round(c.x), Math.round(c.y)])));
      let best = Infinity;
      for (const a of cars) for (const b of cars) {
        const d = Math.hypot(a.x - b.x, a.y - b.y);
        if (a !== b && d > 60 && d < best) { best = d; pair = [a.name, b.name]; }
      }
      if (!pair) await sleep(500);
    }
    if (!pair) throw new Error("no two cars near each other on the screen");
    console.log("pair", pair);
    const find = (s, name) => s.cars.find((c) => c.name === name);
    let s = await state();
    let a = find(s, pair[0]), b = find(s, pair[1]);
    // A is drawn through B's place and on past it; then B, wherever it is now, through A's.
    const clamp = (v, lo, hi) => Math.max(lo, Math.min(hi, v));
    const past = (p, q) => [clamp(q.x + (q.x - p.x) * 0.5, 5, 385), clamp(q.y + (q.y - p.y) * 0.5, 100, 740)];
    await stroke([[a.x, a.y], [b.x, b.y], past(a, b)]);
    s = await state();
    a = find(s, pair[0]); b = find(s, pair[1]);
    await stroke([[b.x, b.y], [a.x, a.y], past(b, a)]);
    s = await state();
    console.log("drawn", pair.map((name) => find(s, name)?.move));
    for (let n = 0; n < 30; n++) {
      await page.screenshot({ path: join(outDir, `crash-${attempt}-${String(n).padStart(2, "0")}.png`) });
      s = await state();
      const shown = (s.widgets ?? []).filter((w) => w.visible && /repair/i.test(w.name)).map((w) => w.name);
      console.log("frame", n, pair.map((name) => { const c = find(s, name); return c ? `${name} ${Math.round(c.x)},${Math.round(c.y)} move=${c.move}` : `${name} gone`; }).join(" | "), shown.join(","));
      if (shown.length && n > 8) return true;
      await sleep(200);
    }
    return false;
  };
  // Drawn cars sometimes miss (one stands aside or turns off), so try again, up to five times.
  for (let k = 0; k < 5; k++) if (await attempt(k)) break;
} finally {
  await browser.close();
  server.close();
}
