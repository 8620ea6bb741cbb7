// A phone ride taken as frames in a row, so the moment its drop-off comes into view can be picked
// by eye: a fresh save, the guide's finger followed, a frame every half second while the car carries.
// Usage: node docs/scripts/phone-more.mjs build/web/page OUTDIR
import { sleep, startPhone } from "./phone-page.mjs";

const [pageDir, outDir = "/tmp"] = process.argv.slice(2);
const phone = await startPhone(pageDir);
try {
  const { state, fingerStroke, shot } = await phone.open();
  let s = await state();
  const money = s.totalMoney, start = Date.now();
  let n = 0;
  const frameOfRide = async (now) => {
    await shot(outDir, `ride-${String(n++).padStart(2, "0")}.png`);
    console.log("ride", n - 1, now.guide.stage, now.totalMoney);
  };
  while (Date.now() - start < 120000) {
    s = await state();
    if (s.totalMoney > money) break;
    const car = s.cars.find((c) => c.name === s.guide.car);
    if (car && car.mode === 2) await frameOfRide(s);
    if ((s.guide?.trace ?? []).length < 2) { await sleep(400); continue; }
    // The player looks a moment before pressing, and draws the way as it then stands.
    await sleep(500);
    s = await state();
    const trace = s.guide?.trace ?? [];
    if (trace.length < 2) continue;
    const guided = s.cars.find((c) => c.name === s.guide.car);
    const [x0, y0] = guided?.onScreen ? [guided.x, guided.y] : trace[0];
    await fingerStroke([[x0 + 14, y0], ...trace.slice(1)]);
    await sleep(300);
    for (let t = 0; t < 40; t++) {
      const now = await state();
      const c = now.cars.find((x) => x.name === s.guide.car);
      if (now.totalMoney > money || now.guide?.stage === "done" || !c || !c.move || c.wayPoints < 2) break;
      if (c.mode === 2) await frameOfRide(now);
      await sleep(500);
    }
  }
} finally {
  await phone.close();
}
