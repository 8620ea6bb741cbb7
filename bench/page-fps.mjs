// The page's frame rate in Debian's headless Chromium (WebGL in software) on the phone of the browser
// test, 390x844 at device ratio 3: best of RUNS runs at each fixed render ratio, then where the
// adaptive ratio goes. The machine may be busy: the best run is the one least disturbed.
//   node bench/page-fps.mjs PAGE_DIR [RATIO...] [--runs N] [--seconds S] [--shots DIR]
// Ratios default to 3 and 2. --shots leaves a portrait and a landscape screenshot per ratio in DIR.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, PHONE } from "../web/test/phone.mjs";
import { startServer } from "../web/tools/serve.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const [value] = args.splice(i, 2).slice(1);
  return value;
};
const runs = Number(option("--runs", 3));
const seconds = Number(option("--seconds", 5));
const shots = option("--shots", null);
const adaptive = option("--adaptive", "1") !== "0";
const [pageDir, ...ratioArgs] = args;
const ratios = ratioArgs.length ? ratioArgs.map(Number) : [3, 2];
if (!pageDir || !(runs >= 1) || !(seconds > 0) || ratios.some((r) => !(r > 0 && r <= 4))) {
  console.error("usage: node bench/page-fps.mjs PAGE_DIR [RATIO...] [--runs N] [--seconds S] [--shots DIR]");
  process.exit(2);
}

const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();

// One fresh page (a new save each time) until the town is up and has drawn for a moment.
async function openTown(query, width = 390, height = 844) {
  const context = await browser.newContext({ ...PHONE, viewport: { width, height }, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(`${origin}/${query}`);
  await page.waitForFunction(() => {
    const s = window.faretown?.state();
    return s?.inGame && s.cars?.length > 0;
  }, null, { timeout: 60000, polling: 100 });
  return { context, page };
}

// CPU seconds used so far by each kind of process under the browser (the GPU process runs the
// software GL, the renderer our WebAssembly): per frame, figures that a busy machine disturbs less
// than the frame rate. The browser is a child of this process.
function browserCpuSeconds(rootPid = process.pid) {
  const parent = new Map(), ticks = new Map(), kind = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const pid = Number(name);
      parent.set(pid, Number(fields[1]));
      ticks.set(pid, Number(fields[11]) + Number(fields[12]));
      const type = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${name}/cmdline`, "utf8"));
      kind.set(pid, type ? type[1] : "browser");
    } catch {
      // gone meanwhile
    }
  }
  const under = (pid) => {
    if (pid === rootPid) return false;
    for (let p = pid; p > 1; p = parent.get(p) ?? 0) if (p === rootPid) return true;
    return false;
  };
  const sums = { all: 0 };
  for (const [pid, t] of ticks) {
    if (!under(pid)) continue;
    sums.all += t / 100;  // USER_HZ
    sums[kind.get(pid)] = (sums[kind.get(pid)] ?? 0) + t / 100;
  }
  return sums;
}

// Frames per second counted by the page's own frame counter over `ms`, and the draw figures then.
async function measure(page, ms) {
  const read = () => page.evaluate(() => ({ s: window.faretown.state(), at: performance.now() }));
  const a = await read(), cpuA = browserCpuSeconds();
  await page.waitForTimeout(ms);
  const b = await read(), cpuB = browserCpuSeconds();
  const frames = b.s.frames - a.s.frames;
  const perFrame = (k) => (((cpuB[k] ?? 0) - (cpuA[k] ?? 0)) * 1000) / Math.max(frames, 1);
  return { fps: (frames * 1000) / (b.at - a.at), cpuMs: perFrame("all"), gpuMs: perFrame("gpu-process"),
           pageMs: perFrame("renderer"), draw: b.s.draw };
}

try {
  for (const ratio of ratios) {
    const figures = [], cpu = [];
    let draw = null;
    for (let i = 0; i < runs; i++) {
      const { context, page } = await openTown(`?ratio=${ratio}`);
      await page.waitForTimeout(2000);
      const m = await measure(page, seconds * 1000);
      figures.push(m.fps);
      cpu.push(m);
      draw ??= m.draw;
      if (shots && i === 0) {
        await page.screenshot({ path: join(shots, `portrait-${ratio}.png`) });
        const wide = await openTown(`?ratio=${ratio}`, 844, 390);
        await wide.page.waitForTimeout(2000);
        await wide.page.screenshot({ path: join(shots, `landscape-${ratio}.png`) });
        await wide.context.close();
      }
      await context.close();
    }
    figures.sort((x, y) => y - x);
    cpu.sort((x, y) => x.cpuMs - y.cpuMs);
    const stats = draw ? `; ${draw.calls} draw calls, ${draw.triangles} triangles` : "";
    console.log(`ratio ${ratio}: best ${figures[0].toFixed(1)} fps of ${runs} (all: ${figures.map((f) => f.toFixed(1)).join(", ")}), ` +
                `CPU per frame at best ${cpu[0].cpuMs.toFixed(0)} ms (GPU process ${cpu[0].gpuMs.toFixed(0)}, page ${cpu[0].pageMs.toFixed(0)})${stats}`);
  }
  // Adaptive: where the render scale stands after 10 and 20 seconds.
  if (adaptive) {
    const { context, page } = await openTown("");
    const at = [];
    for (const t of [10, 20]) {
      await page.waitForTimeout(10000);
      const s = await page.evaluate(() => window.faretown.state());
      at.push(`${t} s: ratio ${s.canvas.ratio.toFixed(2)} at ${s.canvas.fps.toFixed(1)} fps`);
    }
    console.log(`adaptive: ${at.join("; ")}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
