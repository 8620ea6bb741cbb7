// A crash on the phone, taken as frames in a row so the burst can be picked by eye.
// Usage: node docs/scripts/phone-crash.mjs build/web/page OUTDIR
// From a save past the first ride with three cars of each class (more cars, so two of them are
// often on one street): the camera zooms in over the nearest two and pans only until both are in
// view, then holds still until one car in view drives towards another's street. The near one is
// drawn a little way on along its street, where it stops, and drawn again there every two seconds
// so it stays; the far one is drawn to that same point. It stops behind the standing car, is held
// up, and after a while creeps on into it: they crash. A frame is saved about every 0.3 s from the
// drawing until a second after the repair panel shows; a miss is tried again.
import { PAST_FIRST_RIDE, sleep, startPhone } from "./phone-page.mjs";

const [pageDir, outDir = "/tmp"] = process.argv.slice(2);
const FLEET = PAST_FIRST_RIDE.replace(/end\n$/, "bLevel int 3\ntLevel int 3\nvLevel int 3\nend\n");
// The part of the portrait screen clear of the money panel, the star and the shop row.
const VIEW = { left: 40, right: 350, top: 150, bottom: 680 };
const CENTRE = [(VIEW.left + VIEW.right) / 2, (VIEW.top + VIEW.bottom) / 2];
const ZOOMED = 130;  // the camera's height zoomed in (it opens at 230)

const inView = ([x, y], margin = 0) => x > VIEW.left + margin && x < VIEW.right - margin &&
                                       y > VIEW.top + margin && y < VIEW.bottom - margin;
const at = (c) => [c.x, c.y];
const dist = (p, q) => Math.hypot(p[0] - q[0], p[1] - q[1]);
const unit = ([x, y]) => { const l = Math.hypot(x, y) || 1; return [x / l, y / l]; };
const heading = (c) => unit([c.ahead.x - c.x, c.ahead.y - c.y]);
// Pixels per world unit around a car: its "ahead" point is 8 units in front of it.
const scale = (c) => dist(at(c), [c.ahead.x, c.ahead.y]) / 8;
const roams = (c) => c.mode === 0 && !c.move && !c.isMoving;

// How `b` can be sent into `a`: `a` drives on 25 units and stops at `p`; `b`, already heading that
// way, drives along its street to `a`'s (through the crossing `via` when they are not one street)
// and on along it to `p`. Streets are straight on the screen too, so a car's heading gives its street.
function crash(a, b) {
  const k = scale(a), [ax, ay] = heading(a), [bx, by] = heading(b);
  const p = [a.x + ax * 25 * k, a.y + ay * 25 * k];
  const dx = b.x - a.x, dy = b.y - a.y, turn = ax * by - ay * bx;
  let via = null;
  if (Math.abs(turn) < 0.3) {
    if (Math.abs(ax * dy - ay * dx) > 6 * k) return null;  // a street alongside, not the same one
  } else if (Math.abs(turn) > 0.8) {
    const t = (dx * by - dy * bx) / turn;  // where a + t*ha meets b's street
    via = [a.x + ax * t, a.y + ay * t];
  } else {
    return null;  // turning a corner: no street to go by
  }
  const bend = via ?? p, [ux, uy] = unit([bend[0] - b.x, bend[1] - b.y]);
  const run = dist(bend, p) / k, first = via ? dist(at(b), via) / scale(b) : 0;
  if (run < 60 || run > 150 || first > 80 || ux * bx + uy * by < 0.8) return null;
  return { a, b, p, via, time: run + first };
}

function bestCrash(cars) {
  const free = cars.filter((c) => roams(c) && inView(at(c), 10));
  let best = null;
  for (const a of free) for (const b of free) {
    const m = a === b ? null : crash(a, b);
    if (m && [m.p, m.via ?? m.p].every((q) => inView(q, 10)) && (!best || m.time < best.time)) best = m;
  }
  return best;
}

function nearestTwo(cars) {
  let best = null;
  for (const a of cars) for (const b of cars)
    if (a !== b && (!best || dist(at(a), at(b)) < dist(at(best[0]), at(best[1])))) best = [a, b];
  return best && best.map((c) => c.name);
}

const phone = await startPhone(pageDir);
try {
  const { state, frame, touch, pinch, shot } = await phone.open(FLEET);
  const carsNamed = async (names) => (await state()).cars.filter((c) => names.includes(c.name));

  // A finger held on open ground works a joystick: the camera moves the way it leans. Lean towards
  // the two cars until both are in view (near the middle when `centre`), then let go.
  const panTo = async (names, centre) => {
    const spots = [[195, 420], [120, 300], [270, 300], [120, 560], [270, 560]];
    const cars = (await state()).cars;
    const hold = spots.find((q) => cars.every((c) => dist(at(c), q) > 60)) ?? spots[0];
    await touch("touchStart", [hold]);
    await frame();
    let closest = Infinity, since = 0;
    for (let n = 0; n < 600 && since < 30; n++) {
      const two = await carsNamed(names);
      if (two.length < 2) break;
      const mid = [(two[0].x + two[1].x) / 2, (two[0].y + two[1].y) / 2], off = dist(mid, CENTRE);
      if (centre ? off < 40 : two.every((c) => inView(at(c), 40))) break;
      // The camera stays over the town: at its edge it goes no farther.
      if (off < closest - 1) { closest = off; since = 0; } else since++;
      const lean = Math.min(0.6, Math.max(0.15, off / 400)) * 33, [ux, uy] = unit([mid[0] - CENTRE[0], mid[1] - CENTRE[1]]);
      await touch("touchMove", [[hold[0] + ux * lean, hold[1] + uy * lean]]);
      await frame();
    }
    await touch("touchEnd", []);
    await frame();
  };

  // A path drawn from the car where it is now, the finger lingering at every point so that even a
  // short stroke lays its waypoints; false, with the finger lifted at once, when the press missed it.
  const draw = async (name, points) => {
    const [car] = await carsNamed([name]);
    if (!car) return false;
    await touch("touchStart", [at(car)]);
    await frame();
    const [now] = await carsNamed([name]);
    if (!now?.drawing) {
      await touch("touchEnd", []);
      return false;
    }
    let from = at(car);
    for (const q of points) {
      for (const f of [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1, 1]) {
        await touch("touchMove", [[from[0] + (q[0] - from[0]) * f, from[1] + (q[1] - from[1]) * f]]);
        await frame();
      }
      from = q;
    }
    await touch("touchEnd", []);
    await frame();
    return true;
  };

  // Over the nearest two, then pinched down on them a step at a time.
  let names = nearestTwo((await state()).cars);
  for (let t = 0; t < 120 && !names; t++) { await sleep(250); names = nearestTwo((await state()).cars); }
  if (!names) throw new Error("fewer than two cars in the town");
  await panTo(names, true);
  for (let n = 0; n < 12 && (await state()).cameraHeight > ZOOMED; n++) {
    await pinch(40, 110, CENTRE[0], CENTRE[1]);
    await panTo(names, true);
  }

  const attempt = async (k) => {
    // Held still until one car in view can be sent into another, panning to the nearest two again
    // when none can for ten seconds.
    let m = null;
    for (let t = 0; !m; t++) {
      if (t > 0 && t % 40 === 0) await panTo(nearestTwo((await state()).cars), false);
      if (t === 480) throw new Error("no two cars in view to crash in two minutes");
      m = bestCrash((await state()).cars);
      if (!m) await sleep(250);
    }
    console.log("try", k, m.b.name, "into", m.a.name, m.via ? "round the corner" : "along the street");
    if (!(await draw(m.a.name, [m.p]))) return false;
    for (let t = 0, before = null; t < 30; t++) {
      const [a] = await carsNamed([m.a.name]);
      if (!a.move && before && dist(at(a), before) < 1) break;
      before = at(a);
      await sleep(100);
    }
    if (!(await draw(m.b.name, m.via ? [m.via, m.p] : [m.p]))) return false;
    // A car waits three seconds at the end of its path: drawn again on the spot, it waits on.
    let held = Date.now();
    const hold = async () => {
      if (Date.now() - held < 2000) return;
      const [a] = await carsNamed([m.a.name]);
      if (a && !a.move) await draw(a.name, [[a.x + (m.p[0] - a.x) * 0.75 + 1, a.y + (m.p[1] - a.y) * 0.75 + 1]]);
      held = Date.now();
    };

    let shown = null;
    for (let n = 0; n < 80; n++) {
      await shot(outDir, `crash-${k}-${String(n).padStart(2, "0")}.png`);
      const s = await state();
      const repair = (s.widgets ?? []).some((w) => w.name === "RepairPanel" && w.visible);
      if (repair && shown === null) shown = Date.now();
      console.log("frame", n, repair ? "repair panel" : "", s.cars.filter((c) => c.name === m.a.name || c.name === m.b.name)
        .map((c) => `${c.name} ${Math.round(c.x)},${Math.round(c.y)}`).join(" | "));
      if (shown !== null && Date.now() - shown > 1000) return true;
      if (shown === null && n > 45) return false;  // some fifteen seconds with no crash: they missed
      if (shown === null) await hold();
      await sleep(120);
    }
    return false;
  };
  let crashed = false;
  for (let k = 0; k < 8 && !crashed; k++) crashed = await attempt(k);
  if (!crashed) throw new Error("no crash in eight tries");
} finally {
  await phone.close();
}
