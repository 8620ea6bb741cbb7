// Plays the built page in Debian's Chromium as a phone would: a touch screen at ratio 3, portrait
// (390x844) and landscape (844x390), real touch events. It checks that a save in the browser's
// storage is restored; that a car is in view at the start and every touchable widget is on the
// screen and fits a fingertip; that every car in view at the start zoom is at least 24 CSS px
// long; that the first ride can be played by following the guide's finger in two strokes,
// starting with a press beside the car, the landscape one with the page's CPU slowed four times;
// that after the ride and after a pinch out near the town's edge at least 85% of the view is
// town, and that the finger pans by the joystick and, switched in the pause menu, by a drag; that
// the game stands still while the page is hidden, that
// the save survives a reload, and that a damaged save is reported and set aside. It listens to the
// page's mix: the first touch starts the sound, a hidden page and the sound switch silence it.
// Prints the start-up times, the frame rate drawn at ratio 3 and as adapted, the mix's levels and
// the page's download size, and leaves a screenshot of the guided stroke; FT_MIX_WAV=FILE also
// keeps a few seconds of the mix as a WAV.
//   node web/test/browser-test.mjs PAGE_DIR [SCREENSHOT.png]
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { fingerAlong, launchChromium, PHONE } from "./phone.mjs";
import { startServer } from "../tools/serve.mjs";

const pageDir = process.argv[2];
if (!pageDir) {
  console.error("usage: node web/test/browser-test.mjs PAGE_DIR [SCREENSHOT.png]");
  process.exit(2);
}
const screenshot = process.argv[3] ?? join(dirname(pageDir), "browser-test.png");
const SAVE_KEY = "faretown.prefs";
const seededMoney = 1234;
// The town of the two first rides (the page picks a random one without ?seed=).
const PORTRAIT_SEED = 12, LANDSCAPE_SEED = 12;

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) failures++;
}

// 16-bit stereo PCM.
function wav({ rate, left, right }) {
  const n = left.length, out = Buffer.alloc(44 + n * 4);
  out.write("RIFF", 0); out.writeUInt32LE(36 + n * 4, 4); out.write("WAVEfmt ", 8);
  out.writeUInt32LE(16, 16); out.writeUInt16LE(1, 20); out.writeUInt16LE(2, 22); out.writeUInt32LE(rate, 24);
  out.writeUInt32LE(rate * 4, 28); out.writeUInt16LE(4, 32); out.writeUInt16LE(16, 34);
  out.write("data", 36); out.writeUInt32LE(n * 4, 40);
  const s16 = (v) => Math.round(Math.max(-1, Math.min(1, v)) * 32767);
  for (let i = 0; i < n; i++) {
    out.writeInt16LE(s16(left[i]), 44 + i * 4);
    out.writeInt16LE(s16(right[i]), 46 + i * 4);
  }
  return out;
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();

// How long every car shows at the start zoom, in a page of its own: from a save past the first ride
// (no guide moves the camera) with three cars of each class, the body of every car whose middle
// is in the part of the screen the HUD leaves to the town must be at least 24 CSS px long.
// Cars roam into and out of view, so the view is read while the camera stands, until `fewest`
// cars have come by (or 20 s).
async function carsAtStartZoom(context, label, fewest) {
  const page = await context.newPage();
  await page.goto(`${origin}/icon-192.png`);
  await page.evaluate((key) => localStorage.setItem(key,
    "faretown-prefs 1\nfirstRideDone int 1\ntLevel int 3\nvLevel int 3\nbLevel int 3\nend\n"), SAVE_KEY);
  await page.goto(`${origin}/?seed=${PORTRAIT_SEED}`);
  await page.waitForFunction(() => {
    const s = window.faretown.state();
    return s.inGame && Array.isArray(s.cars) && s.cars.length >= 9;
  }, null, { timeout: 60000, polling: 100 });
  const shortest = new Map();  // by car: its shortest length seen in the draw area
  let height = null, highest = 0, cars = 0;
  // Until `fewest` cars have driven into view (at least 3 s): a landscape view holds little of the
  // town, and its one car may take 20 s or more to come by.
  const start = Date.now();
  while (Date.now() - start < 90000 && (shortest.size < fewest || Date.now() - start < 3000)) {
    const s = await page.evaluate(() => window.faretown.state());
    cars = s.cars.length;
    height ??= s.cameraHeight;
    highest = Math.max(highest, s.cameraHeight);
    for (const c of s.cars.filter((c) => c.inDrawArea)) {
      const car = `${c.class} ${c.name}`;
      shortest.set(car, Math.min(shortest.get(car) ?? Infinity, c.screenLength));
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  const lengths = [...shortest.values()];
  // The view settles over the town by a hair at the start, but is not zoomed or glided.
  check(highest < height * 1.02 && lengths.length >= fewest && Math.min(...lengths) >= 24,
        `${label}: every car in view at the start zoom is at least 24 CSS px long`,
        `camera height ${height.toFixed(1)} to ${highest.toFixed(1)}; ${shortest.size} of ${cars} cars seen in ` +
        `${((Date.now() - start) / 1000).toFixed(1)} s: ` + [...shortest].map(([car, l]) => `${car} ${l.toFixed(1)}`).join(", "));
  await page.close();
}

// What a phone shows right after the town is up, and the first ride played by touch by
// following the guide's finger: two strokes, one to the passenger and one to the drop-off. With
// `slowdown` the page's CPU is throttled that many times over the whole ride, as on a slow phone.
// Returns the page's CDP touch helper for the checks after it. The ride is given six minutes, for
// a slow or busy machine (a ride takes 30-115 s here).
async function firstMinute(page, context, label, { slowdown = 1 } = {}) {
  const state = () => page.evaluate(() => window.faretown.state());
  const nextFrame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], i) => ({ x, y, id: 7 + i, radiusX: 4, radiusY: 4, force: 1 })),
  });
  if (slowdown > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  let s = await state();
  const W = s.canvas.cssWidth, H = s.canvas.cssHeight;
  const onScreen = (c) => c.onScreen && c.x > 0 && c.x < W && c.y > 0 && c.y < H;

  // The camera glides over a car with a waiting passenger of its class.
  // Waited for as long as a slow machine needs; the ceiling only bounds a guide that never shows.
  await page.waitForFunction(() => window.faretown.state().guide?.trace?.length >= 2, null,
                             { timeout: 90000, polling: 100 }).catch(() => {});
  s = await state();
  check(s.cars.some(onScreen), `${label}: a car on screen at the start`,
        `${s.cars.filter(onScreen).length} of ${s.cars.length} cars`);

  const touchable = s.widgets.filter((w) => w.visible && w.target);
  const bad = touchable.filter((w) => w.x < -0.5 || w.y < -0.5 || w.x + w.width > W + 0.5 ||
                                      w.y + w.height > H + 0.5 || w.width < 44 || w.height < 44);
  check(touchable.length >= 5 && bad.length === 0, `${label}: every touchable widget inside the screen and at least 44 CSS px`,
        bad.map((w) => `${w.name} ${w.x.toFixed(0)},${w.y.toFixed(0)} ${w.width.toFixed(0)}x${w.height.toFixed(0)}`).join("; ") ||
        `${touchable.length} widgets`);

  // The ride: press 14 px off the car's centre where the finger starts, and draw along its trace.
  const moneyBefore = s.totalMoney, framesBefore = s.frames;
  let strokes = 0, offCentreSelected = null, shot = false, unsettled = 0, lastWaitLine = 0;
  const rideStart = Date.now();
  while (Date.now() - rideStart < 360000) {
    s = await state();
    if (s.totalMoney > moneyBefore || s.guide?.stage === "done") break;
    // As a player would, read the finger's way once it holds still: the guide plans again while the
    // car rolls, and a trace read mid-change leads off the road. Its start rides with the car.
    const settled = await page.waitForFunction(() => {
      const way = window.faretown.state().guide?.trace?.slice(1) ?? [];
      const last = window.ftLastWay ?? [];
      window.ftLastWay = way;
      return way.length >= 1 && way.length === last.length &&
             way.every(([x, y], i) => Math.hypot(x - last[i][0], y - last[i][1]) < 4);
    }, null, { timeout: 3000, polling: 300 }).then(() => true, () => false);
    s = await state();
    const shown = s.guide?.trace ?? [];
    if (process.env.FT_DEBUG && (!settled || shown.length < 2) && Date.now() - lastWaitLine > 10000) {
      lastWaitLine = Date.now();
      const c = s.cars.find((x) => x.name === s.guide?.car);
      console.log(`  waiting at ${((Date.now() - rideStart) / 1000).toFixed(1)} s: guide ${s.guide?.stage} with ` +
                  `${shown.length} points, ${settled ? "still" : "moving"}; car ${JSON.stringify(c)}`);
    }
    // A way cut at the view's edge moves on with the roaming car and may never hold still: after
    // a while a player draws it as it stands.
    if (shown.length < 2 || (!settled && ++unsettled < 5)) continue;
    unsettled = 0;
    // The player looks a moment before pressing.
    await sleep(500);
    s = await state();
    const trace = s.guide?.trace ?? [];
    if (trace.length < 2) continue;
    const car = s.cars.find((c) => c.name === s.guide.car);
    const [x0, y0] = car && onScreen(car) ? [car.x, car.y] : trace[0];
    await touch("touchStart", [[x0 + 14, y0]]);
    // The press reaches the game a frame or more later, later still on a slowed CPU: wait for the
    // selection to show, for a while, instead of a fixed count of frames.
    let pressed = await state();
    for (let i = 0; i < 30 && !pressed.isSelect; i++) {
      await nextFrame();
      pressed = await state();
    }
    offCentreSelected ??= pressed.isSelect;
    // At a person's pace, 12 CSS px every 16 ms however few frames the page shows. A finger that
    // did not take the car, or whose stroke ended early, would pan the view: lift it.
    const drawn = pressed.isSelect &&
      (await fingerAlong(touch, [x0 + 14, y0], trace.slice(1), async () => (await state()).isSelect)).drawn;
    await nextFrame();
    if (!shot && label === "portrait") {
      await page.screenshot({ path: screenshot });
      shot = true;
    }
    // The fingertip rests at the end a moment before it lifts, as a player's does.
    for (let i = 0; i < 6; i++) await nextFrame();
    await touch("touchEnd", []);
    strokes++;
    if (process.env.FT_DEBUG) {
      const after = await state();
      const c = after.cars.find((x) => x.name === s.guide.car);
      console.log(`  stroke ${strokes} at ${((Date.now() - rideStart) / 1000).toFixed(1)} s: ${s.guide.stage}, ` +
                  `selected ${pressed.isSelect}, drawn to the end ${drawn}, ` +
                  `${trace.length} points ${trace.map((p) => p.map(Math.round).join(",")).join(" ")}; car ${JSON.stringify(c)}`);
    }
    // The car drives what was drawn, and the finger comes back when there is more to draw: wait for
    // the trace to go once the release has reached the game, then for the car to be done.
    for (let i = 0; i < 3; i++) await nextFrame();
    await page.waitForFunction(() => {
      const g = window.faretown.state().guide;
      return !g || g.stage === "done" || g.trace.length === 0;
    }, null, { timeout: 5000, polling: 50 }).catch(() => {});
    await page.waitForFunction((name) => {
      const now = window.faretown.state();
      const c = now.cars.find((x) => x.name === name);
      return now.guide?.stage === "done" || !c || !c.move || c.wayPoints < 2;
    }, s.guide.car, { timeout: 30000, polling: 100 }).catch(() => {});
  }
  check(offCentreSelected === true, `${label}: a press 14 px off a car's centre selects it`);
  s = await state();
  if (slowdown > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const seconds = (Date.now() - rideStart) / 1000;
  const rode = `${strokes} strokes in ${seconds.toFixed(1)} s at ${((s.frames - framesBefore) / seconds).toFixed(1)} fps` +
               `${slowdown > 1 ? `, CPU slowed ${slowdown} times` : ""}, seed ${s.seed}, money ${moneyBefore} -> ${s.totalMoney}`;
  check(s.totalMoney > moneyBefore, `${label}: the first ride is completed by following the guide`, rode);
  check(strokes === 2, `${label}: the first ride takes two strokes`, rode);
  return { state, nextFrame, touch };
}

// The camera over the town after the first ride, played by touch: the view has glided back over
// the town (at least 85% of its ground is town), a pinch out near the town's edge keeps it so.
// With `pans`, the finger pans the view with the joystick and, switched in the pause menu, by a
// drag, each the way it should go, and the switch is turned back. Leaves LABEL-after-ride.png and
// LABEL-pinch-out.png beside the screenshot.
async function cameraChecks(page, { state, nextFrame, touch }, label, { pans = false } = {}) {
  await framesPass(page, 60);  // the glide back over the town is done
  let s = await state();
  const pct = (v) => `${(100 * v).toFixed(1)}% town at height ${s.cameraHeight.toFixed(0)}`;
  check(s.townInView >= 0.85, `${label}: after the first ride at least 85% of the view is town`, pct(s.townInView));
  await page.screenshot({ path: screenshot.replace(/\.png$/, `-${label}-after-ride.png`) });
  const W = s.canvas.cssWidth, H = s.canvas.cssHeight;
  // A spot of the town in the middle of the screen away from every car: a press there pans.
  const clearSpot = (now) => {
    let best = [W / 2, H / 2], bestRoom = -1;
    for (let i = 0; i <= 8; i++) for (let j = 0; j <= 8; j++) {
      const x = W * (0.3 + 0.4 * i / 8), y = H * (0.35 + 0.3 * j / 8);
      const room = Math.min(...now.cars.filter((c) => c.onScreen).map((c) => Math.hypot(c.x - x, c.y - y)), 1e9);
      if (room > bestRoom) [best, bestRoom] = [[x, y], room];
    }
    return best;
  };
  // A finger pressed at `from`, moved by (dx, dy) CSS px in `steps` frames, held `hold` frames, lifted.
  const slide = async (from, dx, dy, steps, hold) => {
    await touch("touchStart", [from]);
    await nextFrame();
    for (let k = 1; k <= steps; k++) {
      await touch("touchMove", [[from[0] + (dx * k) / steps, from[1] + (dy * k) / steps]]);
      await nextFrame();
    }
    for (let k = 0; k < hold; k++) await nextFrame();
    await touch("touchEnd", []);
    for (let k = 0; k < 3; k++) await nextFrame();
  };
  const tapAt = async ([x, y]) => {
    await touch("touchStart", [[x, y]]);
    await nextFrame();
    await touch("touchEnd", []);
    for (let k = 0; k < 3; k++) await nextFrame();
  };
  const switchPan = async () => {
    await tapAt([(await state()).buttons.PauseButton.x, (await state()).buttons.PauseButton.y]);
    const menu = (await state()).buttons;
    if (!menu.PanButton || !menu.ResumeButton) return false;
    await tapAt([menu.PanButton.x, menu.PanButton.y]);
    await tapAt([menu.ResumeButton.x, menu.ResumeButton.y]);
    return true;
  };
  // Two fingers about `at`, from `from` to `to` CSS px apart: apart zooms in, together out. The
  // middle is moved in far enough that both fingers land on the screen: one at x = W misses the
  // page, and the other alone pans instead of pinching.
  const pinch = async (at, from, to) => {
    const half = Math.max(from, to) / 2 + 8;
    const cx = Math.min(Math.max(at[0], half), W - half), cy = at[1];
    await touch("touchStart", [[cx - from / 2, cy], [cx + from / 2, cy]]);
    await nextFrame();
    for (let k = 1; k <= 12; k++) {
      const d = (from + ((to - from) * k) / 12) / 2;
      await touch("touchMove", [[cx - d, cy], [cx + d, cy]]);
      await nextFrame();
    }
    await touch("touchEnd", []);
    for (let k = 0; k < 6; k++) await nextFrame();
  };
  const eye = async () => (await state()).camera;
  // The camera looks along +x: the town's middle (x = 0) lies up the screen when the view's middle,
  // some way ahead of the camera, is short of it.
  const ahead = async () => { const n = await state(); return n.cameraHeight / Math.tan((65 * Math.PI) / 180); };
  const upIsIn = async () => (await eye())[0] + (await ahead()) < 0;

  // Zoomed in a little first, so that the pinch out below has room to rise.
  await pinch(clearSpot(await state()), Math.min(W, H) * 0.2, Math.min(W, H) * 0.5);
  if (pans) {
    // The joystick (the default): a finger leaned up moves the view up the screen, along +x.
    const up = (await upIsIn()) ? 1 : -1;
    let before = await eye();
    await slide(clearSpot(await state()), 0, -50 * up, 6, 40);
    let after = await eye();
    check(s.panMode === "joystick" && (after[0] - before[0]) * up > 10 && Math.abs(after[2] - before[2]) < 5,
          `${label}: the joystick pans the view the way the finger leans`,
          `${s.panMode}; x ${before[0].toFixed(0)} -> ${after[0].toFixed(0)}, z ${before[2].toFixed(0)} -> ${after[2].toFixed(0)}`);

    // Drag, from the pause menu: the ground follows the finger, so a finger moved down the screen
    // moves the view up it.
    const switched = await switchPan();
    s = await state();
    const saved = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
    check(switched && s.panMode === "drag" && /^panMode int 1$/m.test(saved ?? ""),
          `${label}: the pause menu switches to "Pan: drag" and the save keeps it`, `${s.panMode}`);
    const inward = (await upIsIn()) ? 1 : -1;
    before = await eye();
    await slide(clearSpot(await state()), 0, 120 * inward, 10, 0);
    after = await eye();
    // Off the screen's middle column a straight drag follows the ground's perspective a little sideways.
    check((after[0] - before[0]) * inward > 10 && Math.abs(after[2] - before[2]) < 0.25 * Math.abs(after[0] - before[0]),
          `${label}: a drag moves the view against the finger, the ground following it`,
          `x ${before[0].toFixed(0)} -> ${after[0].toFixed(0)}, z ${before[2].toFixed(0)} -> ${after[2].toFixed(0)}`);
    // Off to the left edge of the town by drags to the right: held there.
    for (let i = 0; i < 4; i++) await slide(clearSpot(await state()), W * 0.5, 0, 10, 6);
  } else {
    // Off to the left edge with the joystick, leaned left for a while.
    await slide(clearSpot(await state()), -60, 0, 6, 150);
  }
  s = await state();
  const atEdge = s.camera;
  check(s.townInView >= 0.85, `${label}: panned to the town's edge, the view stays over the town`, pct(s.townInView));

  // Pinch out (the fingers together) at the edge: the view rises and moves back in.
  await pinch(clearSpot(s), Math.min(W, H) * 0.6, Math.min(W, H) * 0.1);
  s = await state();
  // The town's middle is x = 0, z = 0; the view's middle lies ahead of the camera along x.
  const offMiddle = (at) => Math.hypot(at[0] + at[1] / Math.tan((65 * Math.PI) / 180), at[2]);
  check(s.townInView >= 0.85 && s.camera[1] > atEdge[1] && offMiddle(s.camera) < offMiddle(atEdge),
        `${label}: a pinch out near the edge keeps at least 85% of the view town and moves it back in`,
        `${pct(s.townInView)}; camera ${atEdge.map(Math.round)} -> ${s.camera.map(Math.round)}`);
  await page.screenshot({ path: screenshot.replace(/\.png$/, `-${label}-pinch-out.png`) });
  if (pans) {
    const back = await switchPan();
    const saved = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
    check(back && (await state()).panMode === "joystick" && /^panMode int 0$/m.test(saved ?? ""),
          `${label}: switched back to "Pan: joystick"`);
  }
}

// Until the page has shown `n` more animation frames: a wait measured in what the page does, not
// in time, so a slow page is waited for as long as it needs.
function framesPass(page, n) {
  return page.evaluate((n) => new Promise((done) => {
    const tick = () => (--n <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

// Frames per second of the page over its next `n` animation frames, counted by the page's own
// frame counter.
async function frameRate(page, n) {
  const count = () => page.evaluate(() => ({ frames: window.faretown.state().frames, at: performance.now() }));
  const a = await count();
  await framesPass(page, n);
  const b = await count();
  return ((b.frames - a.frames) * 1000) / (b.at - a.at);
}

try {
  const phone = (width, height) => browser.newContext({ ...PHONE, viewport: { width, height }, deviceScaleFactor: 3 });
  const context = await phone(390, 844);
  // Everything the page sends to its speakers also goes through a tap that can record it.
  await context.addInitScript(() => {
    // Records until the tap has heard `ms` of the mix (a context that stops is given up after ten
    // times as long).
    window.ftRecordMix = (ms) => new Promise((done) => {
      const m = window.ftMix;
      m.left = []; m.right = []; m.recording = true;
      const until = performance.now() + 10 * ms;
      const heard = () => {
        if (m.left.length < (m.rate * ms) / 1000 && performance.now() < until) return requestAnimationFrame(heard);
        m.recording = false;
        done();
      };
      heard();
    });
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      const result = connect.call(this, target, ...rest);
      if (target instanceof AudioDestinationNode && !this.ftTapped) {
        this.ftTapped = true;
        const ctx = this.context;
        if (!ctx.ftTap) {
          ctx.ftTap = ctx.createScriptProcessor(4096, 2, 2);
          window.ftMix = { rate: ctx.sampleRate, recording: false, left: [], right: [] };
          ctx.ftTap.onaudioprocess = (e) => {
            if (!window.ftMix.recording) return;
            window.ftMix.left.push(...e.inputBuffer.getChannelData(0));
            window.ftMix.right.push(...e.inputBuffer.getChannelData(1));
          };
          connect.call(ctx.ftTap, ctx.destination);
        }
        connect.call(this, ctx.ftTap);
      }
      return result;
    };
  });
  const page = await context.newPage();
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(m.text()));
  page.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
  const state = () => page.evaluate(() => window.faretown.state());
  const nextFrame = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const townUp = async (p = page) => {
    await p.waitForFunction(() => {
      const s = window.faretown.state();
      return s.inGame && Array.isArray(s.cars) && s.cars.length > 0;
    }, null, { timeout: 60000, polling: 100 });
    return p.evaluate(() => window.faretown.state());
  };

  // A save made beforehand, on a page of the same origin that is not the game.
  await page.goto(`${origin}/icon-192.png`);
  await page.evaluate(([key, money]) => {
    localStorage.clear();
    localStorage.setItem(key, `faretown-prefs 1\ntotalMoney float ${money}\nend\n`);
  }, [SAVE_KEY, seededMoney]);

  await page.goto(`${origin}/?seed=${PORTRAIT_SEED}`);
  let s = await townUp();
  check(s.seed === String(PORTRAIT_SEED), "?seed= picks the town", `seed ${s.seed}`);
  console.log(`first frame at ${s.firstFrameMs.toFixed(0)} ms, town at ${s.townFrameMs.toFixed(0)} ms after navigation; ` +
              `canvas ${s.canvas.width}x${s.canvas.height} at ratio ${s.canvas.ratio}`);
  check(s.canvas.ratio <= 2 && Math.abs(s.canvas.width - 390 * s.canvas.ratio) <= 1 &&
        Math.abs(s.canvas.height - 844 * s.canvas.ratio) <= 1,
        "the canvas is the page's size times the render ratio, at most 2 by default",
        `${s.canvas.width}x${s.canvas.height} at ${s.canvas.ratio}`);
  check(s.totalMoney === seededMoney, "the stored save is restored", `totalMoney ${s.totalMoney}`);

  const rideAt = Date.now();
  const portraitPlay = await firstMinute(page, context, "portrait");
  const { touch } = portraitPlay;
  const savedGuide = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
  check(/^firstRideDone int 1$/m.test(savedGuide ?? ""), "the save remembers the first ride");
  await cameraChecks(page, portraitPlay, "portrait", { pans: true });
  console.log(`portrait first minute: ${((Date.now() - rideAt) / 1000).toFixed(1)} s`);

  // Two fingers spread to zoom in first (the guide may have left the view at its highest), then
  // pinch together to zoom out over the town, twice.
  for (let i = 0; i <= 10; i++) {
    const half = 5 + i * 18;
    await touch(i === 0 ? "touchStart" : "touchMove", [[195 - half, 420], [195 + half, 420]]);
    await nextFrame();
  }
  await touch("touchEnd", []);
  await nextFrame();
  s = await state();
  const heightBefore = s.cameraHeight;
  for (let pinch = 0; pinch < 2; pinch++) {
    for (let i = 0; i <= 10; i++) {
      const half = 185 - i * 18;
      await touch(i === 0 ? "touchStart" : "touchMove", [[195 - half, 420], [195 + half, 420]]);
      await nextFrame();
    }
    await touch("touchEnd", []);
    await nextFrame();
  }
  s = await state();
  check(s.cameraHeight > heightBefore, "a pinch zooms out", `camera height ${heightBefore} -> ${s.cameraHeight}`);
  const audioState = () => page.evaluate(() => window.faretown.audio().state);
  check((await audioState()) === "running", "the first touch starts the page's sound", `AudioContext ${await audioState()}`);

  console.log(`screenshot: ${screenshot}`);

  // Hidden: no frames are stepped until the page is shown again.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAudio = await audioState();
  const hiddenAt = (await state()).frames;
  // The browser goes on drawing the tab (it is hidden only to the game): 24 of its frames, in
  // which a game that ignored the switch would step as many.
  await framesPass(page, 24);
  const stillAt = (await state()).frames;
  await setHidden(false);
  await page.waitForFunction((f) => window.faretown.state().frames > f + 3, stillAt, { timeout: 60000 });
  check(hiddenAt === stillAt && (await state()).paused === false, "the game pauses while the page is hidden",
        `frames ${hiddenAt} -> ${stillAt} over 24 animation frames while hidden`);
  await page.waitForFunction(() => window.faretown.audio().state === "running", null, { timeout: 60000 }).catch(() => {});
  check(hiddenAudio === "suspended" && (await audioState()) === "running", "the sound stops while hidden and comes back",
        `AudioContext ${hiddenAudio} while hidden, ${await audioState()} after`);

  // The mix as heard: levels of `ms` of it, the samples kept for a WAV.
  const listen = (ms) => page.evaluate(async (ms) => {
    const m = window.ftMix;
    if (!m) return { rms: 0, peak: 0, seconds: 0 };
    await window.ftRecordMix(ms);
    let sum = 0, peak = 0;
    for (const v of m.left) { sum += v * v; peak = Math.max(peak, Math.abs(v)); }
    return { rms: Math.sqrt(sum / Math.max(1, m.left.length)), peak, seconds: m.left.length / m.rate };
  }, ms);
  const tapAt = async (p) => {
    await touch("touchStart", [[p.x, p.y]]);
    await nextFrame();
    await touch("touchEnd", []);
    await nextFrame();
    await nextFrame();
  };
  const fmt = (l) => `RMS ${l.rms.toFixed(5)}, peak ${l.peak.toFixed(4)} over ${l.seconds.toFixed(1)} s`;
  s = await state();
  const pause = s.buttons?.PauseButton, star = s.buttons?.LeaderboardButton;
  // The sound switch is in the pause menu: pause, switch, resume.
  let switched = true;
  const flipSound = async () => {
    await tapAt(pause);
    const menu = (await state()).buttons ?? {};
    switched = switched && Boolean(menu.SoundButton && menu.ResumeButton);
    if (!switched) return;
    await tapAt(menu.SoundButton);
    await tapAt(menu.ResumeButton);
  };
  check(s.soundOn === true && Boolean(pause && star), "sound is on and the pause button is on the screen");
  if (pause && star) {
    // The leaderboard's star clicks (twice: open and shut); the engines hum under it.
    const clicking = async (ms) => {
      const heard = listen(ms);
      await tapAt(star);
      await tapAt(star);
      return heard;
    };
    const heardOn = await clicking(1500);
    await flipSound();
    const off = await clicking(1500);
    const offSaved = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
    const offState = await state();
    await flipSound();
    const heardAgain = await clicking(1500);
    check(switched, "the pause menu shows the sound switch and Resume");
    console.log(`mix: on ${fmt(heardOn)}; switched off ${fmt(off)}; on again ${fmt(heardAgain)}; ${s.voices} voices playing`);
    check(heardOn.seconds > 1 && heardOn.rms > 1e-4, "the page is heard", fmt(heardOn));
    check(!offState.soundOn && /^soundOn int 0$/m.test(offSaved ?? "") && off.seconds > 1 && off.peak === 0,
          "the sound switch silences the page and is saved", fmt(off));
    check((await state()).soundOn && heardAgain.rms > 1e-4, "switched on again it is heard", fmt(heardAgain));
    if (process.env.FT_MIX_WAV) {
      const recording = page.evaluate(async () => {
        await window.ftRecordMix(4000);
        const m = window.ftMix;
        return { rate: m.rate, left: m.left, right: m.right };
      });
      for (let i = 0; i < 3; i++) {
        await framesPass(page, 30);
        await tapAt(star);
      }
      const mix = await recording;
      writeFileSync(process.env.FT_MIX_WAV, wav(mix));
      console.log(`mix recorded: ${process.env.FT_MIX_WAV}`);
    }
  }

  // The save survives a reload and gives back the same money.
  s = await state();
  const savedText = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
  const savedMoney = Number(/^totalMoney float (\S+)$/m.exec(savedText ?? "")?.[1]);
  check(savedMoney === s.totalMoney, "the storage holds the money the game shows", `saved ${savedMoney}, shown ${s.totalMoney}`);
  await page.reload();
  s = await townUp();
  const reloadedText = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
  // The reload saves again with the time it was saved at, which moves.
  const timeless = (t) => (t ?? "").replace(/^savedAt float \S+\n/m, "");
  check(s.totalMoney === savedMoney && timeless(reloadedText) === timeless(savedText), "the save survives a reload",
        `totalMoney ${s.totalMoney} after reload`);

  // Each save keeps the text before it as the backup, as on the desktop: the sound switch is saved.
  await flipSound();
  await nextFrame();
  const backupText = await page.evaluate((key) => localStorage.getItem(`${key}.bak`), SAVE_KEY);
  const latestText = await page.evaluate((key) => localStorage.getItem(key), SAVE_KEY);
  // A second save in the frames after the switch (seen on a busy machine) rotates the backup once
  // more, so the backup is the reloaded text or one with the switch already flipped: whole either
  // way, and the same as the latest but for the switch.
  const withoutSound = (t) => timeless(t).replace(/^soundOn int \d+\n/m, "");
  check(backupText !== null && /^faretown-prefs 1\n[\s\S]*\nend\n$/.test(backupText) &&
        (backupText === savedText || withoutSound(backupText) === withoutSound(latestText)),
        "the save before the last is kept as the backup", JSON.stringify(backupText));
  const backupMoney = Number(/^totalMoney float (\S+)$/m.exec(backupText ?? "")?.[1] ?? 0);

  // A damaged save: one line in the console, the text kept aside whole, the backup restored, and a
  // line on screen that says so.
  const damaged = "faretown-prefs 1\ntotalMoney float lots\nend\n";
  // Planted from a page that is not the game: the game saves as it is put away, over the plant.
  // The page's worker answers by then: it must show the icon, not a second game that would report
  // the plant and save over it when put away.
  const plant = async (setup, args) => {
    const shown = await page.goto(`${origin}/icon-192.png`);
    const isGame = await page.evaluate(() => window.faretown !== undefined);
    check(shown.headers()["content-type"] === "image/png" && !isGame, "opening the icon shows the icon, not the game",
          `${shown.headers()["content-type"]}, ${shown.fromServiceWorker() ? "from the worker" : "from the server"}`);
    await page.evaluate(setup, args);
    consoleLines.length = 0;
    await page.goto(`${origin}/?seed=${PORTRAIT_SEED}`);
  };
  await plant(([key, text]) => localStorage.setItem(key, text), [SAVE_KEY, damaged]);
  s = await townUp();
  let report = consoleLines.filter((l) => l.includes("damaged"));
  let kept = await page.evaluate((key) => localStorage.getItem(`${key}.damaged-1`), SAVE_KEY);
  check(report.length === 1 && !report[0].includes("\n") && report[0].includes("restored the backup"),
        "a damaged save is reported in one line", report[0] ?? "none");
  check(kept === damaged && s.totalMoney === backupMoney, "it is kept aside and the game starts from the backup",
        `totalMoney ${s.totalMoney}, backup ${backupMoney}`);
  check(s.saveNotice === "Save was damaged: restored from the backup", "the player is told on screen",
        JSON.stringify(s.saveNotice));

  // Damaged with a NUL inside and no backup: kept whole, and the game starts afresh, on screen too.
  const withNul = "faretown-prefs 1\ntotal\u0000Money float 5\nend\n";
  await plant(([key, text]) => {
    localStorage.removeItem(`${key}.bak`);
    localStorage.setItem(key, text);
  }, [SAVE_KEY, withNul]);
  s = await townUp();
  report = consoleLines.filter((l) => l.includes("damaged"));
  kept = await page.evaluate((key) => [localStorage.getItem(`${key}.damaged-1`), localStorage.getItem(`${key}.damaged-2`)],
                             SAVE_KEY);
  check(report.length === 1 && report[0].includes("starting from defaults"), "a save with no good backup is reset",
        report[0] ?? "none");
  check(kept[1] === withNul, "the damaged text is kept whole, past a NUL", JSON.stringify(kept[1]));
  check(kept[0] === damaged, "a second damaged save is numbered and leaves the first copy as it was",
        JSON.stringify(kept[0]));
  check(s.saveNotice === "Save was damaged: progress starts afresh" && s.totalMoney === 30,
        "the player is told on screen that progress starts afresh", `${JSON.stringify(s.saveNotice)}, $${s.totalMoney}`);

  // A damaged save too big for the storage to hold twice (3M characters, over the 1 MiB a save may
  // have) is still kept aside whole, and the backup's progress is saved apart from it.
  const huge = "faretown-prefs 1\n" + "x".repeat(3_000_000) + "\nend\n";
  const goodBackup = "faretown-prefs 1\ntotalMoney float 500\nend\n";
  await plant(([key, text, backup]) => {
    localStorage.setItem(`${key}.bak`, backup);
    localStorage.setItem(key, text);
  }, [SAVE_KEY, huge, goodBackup]);
  s = await townUp();
  await nextFrame();
  report = consoleLines.filter((l) => l.includes("damaged"));
  kept = await page.evaluate((key) => [localStorage.getItem(`${key}.damaged-3`), localStorage.getItem(key)], SAVE_KEY);
  check(report.length === 1 && report[0].includes(`kept it as ${SAVE_KEY}.damaged-3`) && s.totalMoney === 500,
        "a damaged save too big to copy is moved aside whole and the backup restored", report[0] ?? "none");
  check(kept[0] === huge && /^totalMoney float 500$/m.test(kept[1] ?? ""),
        "the restored progress is saved without overwriting the damaged text",
        `copy ${kept[0]?.length} characters, save ${JSON.stringify(kept[1]?.slice(0, 60))}`);
  await page.evaluate((key) => localStorage.removeItem(`${key}.damaged-3`), SAVE_KEY);

  // The cars' length at the start zoom, then landscape, on a fresh save of its own: the same first
  // minute. The portrait page is put away first, as a phone turned on its side runs one page: two
  // towns at once halve the frame rate.
  await page.goto("about:blank");
  // A landscape view holds less of the town: one car is what it is sure to see.
  for (const [width, height, label, fewest] of [[390, 844, "portrait", 3], [844, 390, "landscape", 1]]) {
    const own = await phone(width, height);
    await carsAtStartZoom(own, label, fewest);
    await own.close();
  }
  const wide = await phone(844, 390);
  const widePage = await wide.newPage();
  widePage.on("console", (m) => consoleLines.push(m.text()));
  widePage.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
  await widePage.goto(`${origin}/?seed=${LANDSCAPE_SEED}`);
  await townUp(widePage);
  const wideAt = Date.now();
  const landscapePlay = await firstMinute(widePage, wide, "landscape", { slowdown: 4 });
  console.log(`landscape first minute: ${((Date.now() - wideAt) / 1000).toFixed(1)} s`);
  await cameraChecks(widePage, landscapePlay, "landscape");
  await wide.close();

  // The frame rate at ratio 3: drawn at the full ratio (as the page did before it adapted), then
  // as it draws by default, each after a few seconds to settle.
  await page.goto(`${origin}/?ratio=3`);
  await townUp();
  await framesPass(page, 60);
  const fullFps = await frameRate(page, 150);
  await page.goto(`${origin}/`);
  await townUp();
  // Until the render ratio has settled where the page holds its frame rate, or at its floor.
  await page.waitForFunction(() => {
    const { canvas: c, draw: d } = window.faretown.state();
    return c.fps >= 50 || c.ratio <= 0.51 || !d.lowerMayHelp;
  }, null, { timeout: 120000, polling: 250 }).catch(() => {});
  // The scale climbs back when frames are fast, so a window in which it moved timed a trial step,
  // not the pace the page holds: time again until the ratio holds over a whole window.
  let adaptiveFps = 0;
  for (let tries = 0, moved = true; moved && tries < 5; tries++) {
    const before = (await state()).canvas.ratio;
    adaptiveFps = await frameRate(page, 150);
    moved = (await state()).canvas.ratio !== before;
  }
  s = await state();
  console.log(`frame rate at 390x844 ratio 3: ${fullFps.toFixed(1)} fps drawn at ratio 3, ` +
              `${adaptiveFps.toFixed(1)} fps adapted (render ratio ${s.canvas.ratio.toFixed(2)})`);
  check(adaptiveFps >= 45 || s.canvas.ratio <= 0.51 || !s.draw.lowerMayHelp,
        "the page holds 45 fps, or draws at its lowest ratio trying, or where fewer pixels were no faster",
        `${adaptiveFps.toFixed(1)} fps at ratio ${s.canvas.ratio.toFixed(2)}${s.draw.lowerMayHelp ? "" : " (lower no faster)"}`);

  // The render scale climbs back once the page is made small: at 390x844 and ratio 3 the page's
  // pixels slow it (software GL) and it steps down; made small (180x320), within 20 s it tries a
  // step above where it was, fast page or slow. Where it settles after that trial is the machine's
  // pace (a busy two-core machine may find the step above a few per cent slower and come back), so
  // it is logged, not checked.
  {
    // Alone, as above: the town left running at 390x844 would take half of a small machine's time.
    await page.goto("about:blank");
    const resized = await browser.newContext({ ...PHONE, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    const resizedPage = await resized.newPage();
    resizedPage.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
    const resizedLines = [];
    resizedPage.on("console", (m) => resizedLines.push(m.text()));
    await resizedPage.goto(`${origin}/?seed=12x`);
    const resizedTown = await townUp(resizedPage);
    const refused = resizedLines.filter((l) => l.includes("?seed="));
    check(refused.length === 1 && resizedTown.seed !== "12", "a ?seed= that is not digits is refused in one line",
          `${refused[0] ?? "no line"}; seed ${resizedTown.seed}`);
    const drawn = async () => (await resizedPage.evaluate(() => window.faretown.state())).draw;
    const top = (await drawn()).renderScale;
    // Slowed by its pixels: down to its lowest step within a minute (a busy machine's frame times
    // may keep it a step or two above).
    await resizedPage.waitForFunction(() => {
      const d = window.faretown.state().draw;
      return d.renderScale <= d.lowestScale;
    }, null, { timeout: 60000, polling: 100 }).catch(() => {});
    const slowed = await drawn();
    await resizedPage.setViewportSize({ width: 180, height: 320 });
    const shrunk = Date.now();
    const climbedIn = await resizedPage.waitForFunction((from) => {
      const d = window.faretown.state().draw;
      return d.renderScale > from && d.renderScale > d.lowestScale;
    }, slowed.renderScale, { timeout: 20000, polling: 100 }).then(() => (Date.now() - shrunk) / 1000, () => null);
    await resizedPage.waitForTimeout(Math.max(0, 20000 - (Date.now() - shrunk)));
    const lowFps = await frameRate(resizedPage, 60);
    const d = await drawn();
    const detail = `ratio ${top.toFixed(2)} at first, ${slowed.renderScale.toFixed(2)} slowed by its pixels, ` +
                   `${climbedIn === null ? "no step up" : `a step up ${climbedIn.toFixed(1)} s`} after it was made small, ` +
                   `${d.renderScale.toFixed(2)} ${((Date.now() - shrunk) / 1000).toFixed(1)} s after ` +
                   `(${lowFps.toFixed(1)} fps there; lowest ${d.lowestScale.toFixed(2)})`;
    console.log(`render scale: ${detail}`);
    check(slowed.renderScale < top && climbedIn !== null, "the render scale climbs back once the page is made small", detail);
    await resized.close();
  }

  const errors = consoleLines.filter((l) => l.startsWith("page error") || l.includes("Aborted"));
  check(errors.length === 0, "no errors on the page", errors.join("; "));
} finally {
  await browser.close();
  server.close();
}

const sizes = ["faretown.wasm", "faretown.js", "index.html"].map((f) => {
  const bytes = readFileSync(join(pageDir, f));
  return { f, raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length };
});
console.log("download: " + sizes.map((x) => `${x.f} ${(x.gz / 1024).toFixed(0)} KiB gzipped (${(x.raw / 1024).toFixed(0)} KiB)`).join(", ") +
            `; total ${(sizes.reduce((a, x) => a + x.gz, 0) / 1024).toFixed(0)} KiB gzipped`);
console.log(failures === 0 ? "browser test: all checks passed" : `browser test: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
