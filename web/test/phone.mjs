// Debian's Chromium, headless, as the browser tests use it, and the phone they play on.
import { chromium } from "playwright-core";

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    // WebGL in software: there is no GPU here.
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--disable-background-networking", "--disable-component-update", "--no-first-run", "--disable-sync"],
  });
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A finger moved from `from` through `points` at a person's pace, 12 CSS px every 16 ms however
// few frames the page shows (a finger that jumps 30 px a frame draws a way the game reads
// differently). `drawing()`, asked every sixth move, stops it where the stroke no longer draws.
// Returns where the finger is and whether it drew to the end.
export async function fingerAlong(touch, from, points, drawing = async () => true) {
  let at = from, moves = 0, drawn = true;
  for (const p of points) {
    for (let d = Math.hypot(p[0] - at[0], p[1] - at[1]); d > 0.5 && drawn; d = Math.hypot(p[0] - at[0], p[1] - at[1])) {
      const k = Math.min(1, 12 / d);
      at = [at[0] + (p[0] - at[0]) * k, at[1] + (p[1] - at[1]) * k];
      await touch("touchMove", [at]);
      await new Promise((done) => setTimeout(done, 16));
      if (++moves % 6 === 0) drawn = await drawing();
    }
    if (!drawn) break;
  }
  return { at, drawn };
}
