// Plays the built page in Debian's Chromium as a phone would: a touch screen, a phone-sized viewport,
// real touch events. It checks that a save in the browser's storage is restored, that a finger drawn
// from a car gives the car a path, that the game stands still while the page is hidden, that the save
// survives a reload, and that a damaged save is reported and set aside. It listens to the page's
// mix: the first touch starts the sound, a hidden page and the sound switch silence it. Prints the
// start-up times, the mix's levels and the page's download size, and leaves a screenshot;
// FT_MIX_WAV=FILE also keeps a few seconds of the mix as a WAV.
//   node web/test/browser-test.mjs PAGE_DIR [SCREENSHOT.png]
import { readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { gzipSync } from "node:zlib";
import { launchChromium, PHONE } from "./phone.mjs";
import { startServer } from "../tools/serve.mjs";

const pageDir = process.argv[2];
if (!pageDir) {
  console.error("usage: node web/test/browser-test.mjs PAGE_DIR [SCREENSHOT.png]");
  process.exit(2);
}
const screenshot = process.argv[3] ?? join(dirname(pageDir), "browser-test.png");
const SAVE_KEY = "faretown.prefs";
const seededMoney = 1234;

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

const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();

try {
  const context = await browser.newContext(PHONE);
  // Everything the page sends to its speakers also goes through a tap that can record it.
  await context.addInitScript(() => {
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
  const townUp = async () => {
    await page.waitForFunction(() => {
      const s = window.faretown.state();
      return s.inGame && Array.isArray(s.cars) && s.cars.length > 0;
    }, null, { timeout: 60000, polling: 100 });
    return state();
  };

  // A save made beforehand, on a page of the same origin that is not the game.
  await page.goto(`${origin}/icon-192.png`);
  await page.evaluate(([key, money]) => {
    localStorage.clear();
    localStorage.setItem(key, `faretown-prefs 1\ntotalMoney float ${money}\nend\n`);
  }, [SAVE_KEY, seededMoney]);

  await page.goto(`${origin}/`);
  let s = await townUp();
  console.log(`first frame at ${s.firstFrameMs.toFixed(0)} ms, town at ${s.townFrameMs.toFixed(0)} ms after navigation; ` +
              `canvas ${s.canvas.width}x${s.canvas.height} at ratio ${s.canvas.ratio}`);
  check(s.canvas.width === 780 && s.canvas.height === 1688, "the canvas is the page's size times devicePixelRatio",
        `${s.canvas.width}x${s.canvas.height}`);
  check(s.totalMoney === seededMoney, "the stored save is restored", `totalMoney ${s.totalMoney}`);

  // Two fingers pinch together to zoom out over the town, twice.
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y], i) => ({ x, y, id: 7 + i, radiusX: 4, radiusY: 4, force: 1 })),
  });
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

  // One finger held off the cars steers the camera towards the nearest car until it is well in view.
  const centre = { x: 195, y: 420 };
  const inView = (c) => c.onScreen && c.x > 40 && c.x < 350 && c.y > 160 && c.y < 640;
  const pressable = (st) => st.cars.find((c) => inView(c) && c.pressHits && c.mode !== 2);
  let car = pressable(s), panned = 0;
  for (let attempt = 0; attempt < 3 && !car; attempt++, panned++) {
    const far = (c) => Math.hypot(c.x - centre.x, c.y - centre.y);
    const target = s.cars.filter((c) => c.mode !== 2).sort((a, b) => far(a) - far(b))[0];
    if (!target) break;
    await touch("touchStart", [[centre.x, centre.y]]);
    for (let i = 0; i < 300; i++) {
      await nextFrame();
      const c = (await state()).cars.find((x) => x.name === target.name);
      if (!c || inView(c)) break;
      const d = Math.max(far(c), 1);
      await touch("touchMove", [[centre.x + ((c.x - centre.x) / d) * 60, centre.y + ((c.y - centre.y) / d) * 60]]);
    }
    await touch("touchEnd", []);
    // A car behind a building comes out from it soon.
    for (let i = 0; i < 60 && !car; i++) {
      await page.waitForTimeout(50);
      s = await state();
      car = pressable(s);
    }
  }

  // A finger from that car to a waiting passenger, or along the road ahead of it.
  check(Boolean(car), "a car is in view under a finger", `${s.cars.length} cars, ${panned} pans`);
  if (car) {
    const waiting = (s.waiting ?? []).filter((p) => p.onScreen);
    const near = waiting.sort((a, b) => Math.hypot(a.x - car.x, a.y - car.y) - Math.hypot(b.x - car.x, b.y - car.y))[0];
    const to = near ?? car.ahead;
    await touch("touchStart", [[car.x, car.y]]);
    await nextFrame();
    await nextFrame();
    const pressed = await state();
    // The stroke may end early where it meets a building; the car then drives what was drawn.
    let mostWayPoints = 0, selected = false, followed = false;
    const watch = async () => {
      const now = await state();
      const c = now.cars.find((x) => x.name === car.name);
      selected ||= now.isSelect;
      mostWayPoints = Math.max(mostWayPoints, c?.wayPoints ?? 0);
      followed ||= Boolean(c?.move);
    };
    const steps = 24;
    for (let i = 1; i <= steps; i++) {
      await touch("touchMove", [[car.x + ((to.x - car.x) * i) / steps, car.y + ((to.y - car.y) * i) / steps]]);
      await nextFrame();
      await nextFrame();
      await watch();
    }
    await touch("touchEnd", []);
    for (let i = 0; i < 3; i++) {
      await nextFrame();
      await watch();
    }
    check(selected, "the touch on the car selected it",
          selected ? "" : `pressed at ${car.x},${car.y}; then ${JSON.stringify(pressed.cars.find((c) => c.name === car.name))}`);
    check(mostWayPoints > 0 && followed, "the car follows the drawn path",
          `${mostWayPoints} waypoints drawn towards ${near ? "a waiting passenger" : "the road ahead"}`);
    await page.screenshot({ path: screenshot });
    console.log(`screenshot: ${screenshot}`);
  }

  // Hidden: no frames are stepped until the page is shown again.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAudio = await audioState();
  const hiddenAt = (await state()).frames;
  await page.waitForTimeout(400);
  const stillAt = (await state()).frames;
  await setHidden(false);
  await page.waitForFunction((f) => window.faretown.state().frames > f + 3, stillAt, { timeout: 10000 });
  check(hiddenAt === stillAt && (await state()).paused === false, "the game pauses while the page is hidden",
        `frames ${hiddenAt} -> ${stillAt} while hidden`);
  await page.waitForFunction(() => window.faretown.audio().state === "running", null, { timeout: 5000 }).catch(() => {});
  check(hiddenAudio === "suspended" && (await audioState()) === "running", "the sound stops while hidden and comes back",
        `AudioContext ${hiddenAudio} while hidden, ${await audioState()} after`);

  // The mix as heard: levels of `ms` of it, the samples kept for a WAV.
  const listen = (ms) => page.evaluate(async (ms) => {
    const m = window.ftMix;
    if (!m) return { rms: 0, peak: 0, seconds: 0 };
    m.left = []; m.right = []; m.recording = true;
    await new Promise((done) => setTimeout(done, ms));
    m.recording = false;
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
        const m = window.ftMix;
        m.left = []; m.right = []; m.recording = true;
        await new Promise((done) => setTimeout(done, 4000));
        m.recording = false;
        return { rate: m.rate, left: m.left, right: m.right };
      });
      for (let i = 0; i < 3; i++) {
        await page.waitForTimeout(600);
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
  check(s.totalMoney === savedMoney && reloadedText === savedText, "the save survives a reload",
        `totalMoney ${s.totalMoney} after reload`);

  // Each save keeps the text before it as the backup, as on the desktop: the sound switch is saved.
  await flipSound();
  await nextFrame();
  const backupText = await page.evaluate((key) => localStorage.getItem(`${key}.bak`), SAVE_KEY);
  check(backupText === savedText, "the save before the last is kept as the backup", JSON.stringify(backupText));
  const backupMoney = Number(/^totalMoney float (\S+)$/m.exec(backupText ?? "")?.[1] ?? 0);

  // A damaged save: one line in the console, the text kept aside whole, the backup restored, and a
  // line on screen that says so.
  const damaged = "faretown-prefs 1\ntotalMoney float lots\nend\n";
  await page.evaluate(([key, text]) => localStorage.setItem(key, text), [SAVE_KEY, damaged]);
  consoleLines.length = 0;
  await page.reload();
  s = await townUp();
  let report = consoleLines.filter((l) => l.includes("damaged"));
  let kept = await page.evaluate((key) => localStorage.getItem(`${key}.damaged`), SAVE_KEY);
  check(report.length === 1 && !report[0].includes("\n") && report[0].includes("restored the backup"),
        "a damaged save is reported in one line", report[0] ?? "none");
  check(kept === damaged && s.totalMoney === backupMoney, "it is kept aside and the game starts from the backup",
        `totalMoney ${s.totalMoney}, backup ${backupMoney}`);
  check(s.saveNotice === "Save was damaged: restored from the backup", "the player is told on screen",
        JSON.stringify(s.saveNotice));

  // Damaged with a NUL inside and no backup: kept whole, and the game starts afresh, on screen too.
  const withNul = "faretown-prefs 1\ntotal\u0000Money float 5\nend\n";
  await page.evaluate(([key, text]) => {
    localStorage.removeItem(`${key}.bak`);
    localStorage.setItem(key, text);
  }, [SAVE_KEY, withNul]);
  consoleLines.length = 0;
  await page.reload();
  s = await townUp();
  report = consoleLines.filter((l) => l.includes("damaged"));
  kept = await page.evaluate((key) => localStorage.getItem(`${key}.damaged`), SAVE_KEY);
  check(report.length === 1 && report[0].includes("starting from defaults"), "a save with no good backup is reset",
        report[0] ?? "none");
  check(kept === withNul, "the damaged text is kept whole, past a NUL", JSON.stringify(kept));
  check(s.saveNotice === "Save was damaged: progress starts afresh" && s.totalMoney === 30,
        "the player is told on screen that progress starts afresh", `${JSON.stringify(s.saveNotice)}, $${s.totalMoney}`);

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
