// The phone's pictures of the docs: the page in headless Chromium at 390x844, device scale 3,
// played with touch events over the DevTools protocol.
// Usage: node docs/scripts/phone.mjs build/web/page docs
// The page seeds its town at random, so each run shows its own town: the first ride (on a fresh
// save, by the guide's finger), then from a save past the first ride the crowded edges when zoomed
// in (the pause menu is phone-progress.mjs's).
import { PAST_FIRST_RIDE, sleep, startPhone } from "./phone-page.mjs";

const [pageDir, outDir = "docs"] = process.argv.slice(2);
const phone = await startPhone(pageDir);
try {
  // The first ride, played on a fresh save by following the guide's finger: the ride while the
  // car carries its passenger, then the fare as it is paid.
  {
    const { page, state, fingerStroke, shot } = await phone.open();
    let s = await state();
    const money = s.totalMoney, start = Date.now();
    let rideShot = false;
    while (Date.now() - start < 120000) {
      s = await state();
      if (s.totalMoney > money) break;
      if ((s.guide?.trace ?? []).length < 2) { await sleep(150); continue; }
      // The player looks a moment before pressing, and draws the way as it then stands.
      await sleep(500);
      s = await state();
      const trace = s.guide?.trace ?? [];
      if (trace.length < 2) continue;
      const car = s.cars.find((c) => c.name === s.guide.car);
      const [x0, y0] = car?.onScreen ? [car.x, car.y] : trace[0];
      await fingerStroke([[x0 + 14, y0], ...trace.slice(1)]);
      const booked = car && car.mode === 2;
      await sleep(booked && !rideShot ? 1500 : 300);
      if (booked && !rideShot) {
        await shot(outDir, "phone-ride.png");
        rideShot = true;
      }
      await page.waitForFunction((name) => {
        const now = window.faretown.state();
        const c = now.cars.find((x) => x.name === name);
        return now.guide?.stage === "done" || !c || !c.move || c.wayPoints < 2;
      }, s.guide.car, { timeout: 30000, polling: 100 }).catch(() => {});
    }
    await page.waitForFunction((m) => window.faretown.state().totalMoney > m, money, { timeout: 10000, polling: 20 })
      .catch(() => console.log("the first ride was not paid"));
    await sleep(350);
    await shot(outDir, "phone-fare.png");
    await page.close();
  }

  const { pinch, shot } = await phone.open(PAST_FIRST_RIDE);
  await sleep(7000);
  // Zoomed in, most of the town's passengers are off screen and crowd the edges.
  await pinch(40, 185);
  await pinch(40, 185);
  await sleep(1500);
  await shot(outDir, "phone-markers.png");

} finally {
  await phone.close();
}
