// The phone's pictures of what a player reads at a glance: the start with the free cars' rings,
// a passenger nearly out of patience and a refusal with its reason (the fare pop with its coins is
// phone.mjs's phone-fare.png). The page in headless Chromium at 390x844, device scale 3.
// Usage: node docs/scripts/phone-glance.mjs build/web/page docs
// The page seeds its town at random: each run shows its own town, and a picture whose moment did
// not come in time is left out, with a line saying so.
import { PAST_FIRST_RIDE, sleep, startPhone } from "./phone-page.mjs";

const [pageDir, outDir = "docs"] = process.argv.slice(2);
const phone = await startPhone(pageDir);
try {
  // The start on a save past the first ride: every free car carries its ring.
  {
    const { page, state, stroke, shot } = await phone.open(PAST_FIRST_RIDE);
    await sleep(2500);
    await shot(outDir, "phone-rings.png");

    // A waiting passenger in view with less than 5 s of patience left: its bar is red.
    const nearlyOut = await page.waitForFunction(() => window.faretown.state().waiting
      .some((p) => p.onScreen && p.y > 150 && p.y < 640 && p.patience >= 1.5 && p.patience < 4),
    null, { timeout: 60000, polling: 100 }).then(() => true, () => false);
    if (nearlyOut) await shot(outDir, "phone-patience.png");
    else console.log("no passenger ran out of patience in view");

    // A car drawn to a waiting passenger of another class, near it on the screen: a refusal.
    let refused = false;
    for (const until = Date.now() + 90000; Date.now() < until && !refused;) {
      const s = await state();
      let pair = null;
      // Well inside the screen: a finger near its edge scrolls the view.
      const calm = (q) => q.onScreen && q.x > 70 && q.x < 320 && q.y > 260 && q.y < 600;
      for (const p of s.waiting.filter(calm))
        for (const c of s.cars.filter((c) => calm(c) && calm(c.ahead) && c.mode !== 2 && c.class !== p.wish)) {
          const d = Math.hypot(c.x - p.x, c.y - p.y);
          if (d < 220 && (!pair || d < pair.d)) pair = { c, p, d };
        }
      if (!pair) { await sleep(300); continue; }
      // Along the car's street first, then across to the passenger: the streets run square on
      // the screen, and a stroke over a block would end at its first building.
      const { c, p } = pair;
      const alongX = Math.abs(c.ahead.x - c.x) > Math.abs(c.ahead.y - c.y);
      await stroke([[c.x, c.y], alongX ? [p.x, c.y] : [c.x, p.y], [p.x, p.y]]);
      refused = await page.waitForFunction((name) => window.faretown.state().cars
        .some((c) => c.name === name && c.refusal), pair.c.name, { timeout: 8000, polling: 30 })
        .then(() => true, () => false);
      if (refused) {
        await sleep(250);
        await shot(outDir, "phone-refusal.png");
      }
    }
    if (!refused) console.log("no refusal came about");
    await page.close();
  }
} finally {
  await phone.close();
}
