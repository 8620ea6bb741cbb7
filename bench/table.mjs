// The frame-cost table in one run: each row from the benchmark program (build it with the `bench`
// preset), best of RUNS runs on a busy machine, and beside it the same rows of another build of the
// program (an older tree) when one is given. CPU times are the thread's, which other loads disturb
// less than the wall clock; the load average is printed with the table.
//   node bench/table.mjs BENCH [OLD_BENCH] [--runs N] [--hours] [--page DIR [--old-page DIR]]
// --hours adds the ten game hours of self-play (one run each, several minutes); --page the page's
// frame rate at 390x844 ratio 3 (bench/page-fps.mjs).
import { execFileSync } from "node:child_process";
import { loadavg } from "node:os";

const args = process.argv.slice(2);
const flag = (name) => {
  const i = args.indexOf(name);
  return i < 0 ? false : (args.splice(i, 1), true);
};
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i < 0 ? fallback : args.splice(i, 2)[1];
};
const runs = Number(option("--runs", 3));
const hours = flag("--hours");
const page = option("--page", null);
const oldPage = option("--old-page", null);
const [bench, oldBench] = args;
if (!bench || !(runs >= 1)) {
  console.error("usage: node bench/table.mjs BENCH [OLD_BENCH] [--runs N] [--hours] [--page DIR [--old-page DIR]]");
  process.exit(2);
}

// Each case of one filter, by name, from one run.
function run(program, filter) {
  const out = execFileSync(program, [`--benchmark_filter=${filter}`, "--benchmark_format=json"],
                           { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "ignore"] });
  const cases = {};
  for (const b of JSON.parse(out).benchmarks) cases[b.name.split("/iterations")[0]] = b;
  return cases;
}

// The best of `runs` runs: the least CPU time per case, with that run's counters.
function best(program, filter, n = runs) {
  const all = {};
  for (let i = 0; i < n; i++)
    for (const [name, b] of Object.entries(run(program, filter)))
      if (!all[name] || b.cpu_time < all[name].cpu_time) all[name] = b;
  return all;
}

const us = (b) => (b ? `${(b.cpu_time * (b.time_unit === "ms" ? 1000 : 1)).toFixed(b.cpu_time < 100 ? 1 : 0)} us` : "-");
const ms = (b) => (b ? `${(b.cpu_time * (b.time_unit === "us" ? 1e-3 : 1)).toFixed(2)} ms` : "-");
const rows = [];
function measure(program) {
  if (!program) return null;
  const town = best(program, "Town(Default|ManyPurchases|Fleet/100/|Fleet/1000/)");
  const play = best(program, "SelfPlay600s");
  const ten = hours ? best(program, "SelfPlayTenHours", 1) : {};
  return { town, play, ten };
}
const now = measure(bench);
const old = measure(oldBench);
const both = (f) => [f(now), old ? f(old) : "-"];
const t = (m, name) => m.town[`BM_Town${name}`];
rows.push(["town, 40 cars + 40 passengers, per frame", "25 us", ...both((m) => us(t(m, "ManyPurchases")))]);
rows.push(["1,000 cars asked + 1,000 passengers, per frame", "2 ms",
           ...both((m) => `${ms(t(m, "Fleet/1000"))} (${t(m, "Fleet/1000")?.cars_at_end ?? "?"} in town)`)]);
rows.push(["cost exponent 100 -> 1,000 cars (by fleet, by cars in town)", "1.1",
           ...both((m) => {
             // From the best frame at each fleet: t(1000) / t(100) = 10^exponent.
             const a = t(m, "Fleet/100"), b = t(m, "Fleet/1000");
             if (!a || !b) return "-";
             const ratio = Math.log(b.cpu_time / a.cpu_time);
             return `${(ratio / Math.log(10)).toFixed(2)}, ${(ratio / Math.log(b.cars_at_end / a.cars_at_end)).toFixed(2)}`;
           })]);
rows.push(["headless self-play, seed 3, 600 s (x real time)", "1,000x",
           ...both((m) => { const p = m.play.BM_SelfPlay600s; return p ? `${p.x_real_time.toFixed(0)}x (${p.cars_at_end} cars)` : "-"; })]);
if (hours)
  rows.push(["self-play, 10 game hours: x real time per hour (cars)", "last hour >= half the first",
             ...both((m) => {
               const h = m.ten.BM_SelfPlayTenHours;
               if (!h) return "-";
               const each = Array.from({ length: 10 }, (_, i) => `${h[`hour${i + 1}_x`].toFixed(0)} (${h[`hour${i + 1}_cars`]})`);
               return `${each.join(", ")}; last/first ${h.last_over_first_speed.toFixed(2)}`;
             })]);
rows.push(["steady allocations per frame: default / 40 / 1,000", "0",
           ...both((m) => ["Default", "ManyPurchases", "Fleet/1000"].map((n) => t(m, n)?.steady_allocs_per_frame.toFixed(3) ?? "-").join(" / "))]);

// The page: the best of three at ratio 3 (fixed), then where the adaptive ratio goes.
function pageFps(dir) {
  if (!dir) return "-";
  const out = execFileSync("node", [new URL("./page-fps.mjs", import.meta.url).pathname, dir, "3", "--runs", "3"],
                           { encoding: "utf8", maxBuffer: 16 << 20 });
  return out.trim().split("\n").filter((l) => /^(ratio|adaptive)/.test(l)).join("; ");
}
if (page) rows.push(["page at 390x844, ratio 3, software GL", "45 fps", pageFps(page), pageFps(oldPage)]);

console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(", ")}; best of ${runs} (CPU time of the thread)`);
console.log(`| measure | aim | now | ${oldBench ? "old" : "-"} |`);
console.log("|---|---|---|---|");
for (const r of rows) console.log(`| ${r.join(" | ")} |`);
