// The phone's pictures of what the player earns beyond the fares: a goal in progress under the
// money, the pause menu, and the town's record with its chart after an hour of the demo.
// Usage: node docs/scripts/phone-progress.mjs build/web/page docs
// (The welcome-back panel on a phone comes from node web/test/away-test.mjs build/web/page docs.)
import { readFileSync } from "node:fs";
import { PAST_FIRST_RIDE, sleep, startPhone } from "./phone-page.mjs";

const [pageDir, outDir = "docs"] = process.argv.slice(2);
const HOUR = readFileSync(new URL("save/hour.txt", import.meta.url), "utf8");
const phone = await startPhone(pageDir);
const widget = (s, name) => {
  const w = s.widgets.find((x) => x.name === name && x.visible);
  return w && { x: w.x + w.width / 2, y: w.y + w.height / 2 };
};
try {
  {
    const goal = PAST_FIRST_RIDE.replace("end\n", "goal int 2\nrides int 4\nend\n");
    const { page, state, tap, shot } = await phone.open(goal);
    await sleep(3000);
    await shot(outDir, "phone-goal.png");
    await tap((await state()).buttons.PauseButton);
    await sleep(500);
    await shot(outDir, "phone-pause.png");
    await page.close();
  }
  const { state, tap, shot } = await phone.open(HOUR);
  await sleep(2000);
  await tap((await state()).buttons.PauseButton);
  await sleep(500);
  // A tap on a busy machine can fall between frames the page skips: try again, a few times.
  for (let i = 0; i < 5 && !widget(await state(), "RecordCard"); i++) {
    const open = widget(await state(), "RecordButton");
    if (!open) throw new Error("no Town record entry in the pause menu");
    await tap(open);
    await sleep(500);
  }
  if (!widget(await state(), "RecordCard")) throw new Error("the record did not open");
  await shot(outDir, "phone-record.png");
} finally {
  await phone.close();
}
