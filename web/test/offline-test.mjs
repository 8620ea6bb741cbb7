// The page as an installed app: the first visit over a slow phone network shows the progress bar
// and keeps the build in the service worker's cache; with the server gone and the network cut, a
// reload still brings the town up; a new build served later replaces the kept one. Prints the
// first visit's bytes on the wire against the files' own sizes.
//   node web/test/offline-test.mjs PAGE_DIR
import { cpSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { launchChromium, PHONE } from "./phone.mjs";
import { startServer } from "../tools/serve.mjs";

const pageDir = process.argv[2];
if (!pageDir) {
  console.error("usage: node web/test/offline-test.mjs PAGE_DIR");
  process.exit(2);
}
const webDir = join(dirname(fileURLToPath(import.meta.url)), "..");

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) failures++;
}

// A copy of the page, so a second build can be made in it without touching the real one.
const work = mkdtempSync(join(tmpdir(), "faretown-offline-"));
const served = join(work, "page");
cpSync(pageDir, served, { recursive: true });
const workerFiles = JSON.parse(/const FILES = (\[.*\]);/.exec(readFileSync(join(served, "sw.js"), "utf8"))[1]);
const rawBytes = workerFiles.filter((f) => f !== "./").reduce((n, f) => n + statSync(join(served, f)).size, 0);

// The first visit at 1.6 Mbit/s, as on a phone out of town.
let server = await startServer(served, 0, { kilobitsPerSecond: 1600 });
const port = server.address().port;
const origin = `http://127.0.0.1:${port}`;
const stopServer = () => new Promise((done) => { server.closeAllConnections(); server.close(done); });

const browser = await launchChromium();

try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const encodings = {};
  page.on("response", async (r) => {
    const name = new URL(r.url()).pathname.slice(1) || "index.html";
    encodings[name] ??= { encoding: (await r.allHeaders())["content-encoding"] ?? "none", type: r.headers()["content-type"] };
  });
  const townUp = () => page.waitForFunction(() => {
    const s = window.faretown?.state();
    return s && s.inGame && Array.isArray(s.cars) && s.cars.length > 0;
  }, null, { timeout: 60000, polling: 100 });

  const started = Date.now();
  await page.goto(`${origin}/`, { waitUntil: "commit" });
  // The bar once it has moved (null: it was never seen before the game drew).
  const barAt = await (await page.waitForFunction(() => {
    const bar = document.getElementById("loading");
    if (!bar) return { value: null };
    const value = Number(bar.getAttribute("aria-valuenow"));
    return value > 0 ? { value } : false;
  }, null, { timeout: 60000, polling: 50 })).jsonValue().then((r) => r.value);
  await page.screenshot({ path: join(dirname(pageDir), "offline-test-loading.png") });
  await townUp();
  const firstFrame = await page.evaluate(() => window.faretown.state().firstFrameMs);
  check(barAt !== null, "the progress bar shows while the game downloads", `${barAt}% when first seen moving`);
  check(await page.evaluate(() => !document.getElementById("loading")), "the bar is gone once the game draws");
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  const wasm = encodings["faretown.wasm"];
  check(wasm && wasm.encoding !== "none" && wasm.type === "application/wasm", "the WebAssembly comes compressed, as application/wasm",
        JSON.stringify(wasm));
  console.log(`first visit: ${server.sent.bytes} bytes on the wire for ${rawBytes} bytes of files ` +
              `(${server.sent.requests} requests); first frame at ${firstFrame.toFixed(0)} ms at 1.6 Mbit/s ` +
              `(${((Date.now() - started) / 1000).toFixed(1)} s to the town)`);
  const kept = await page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("faretown-")));
  check(kept.length === 1, "the build is kept in one cache", kept.join(", "));

  // The network cut: no server at all, and the browser offline.
  await stopServer();
  await context.setOffline(true);
  await page.reload();
  await townUp();
  check(true, "with the server gone and the network cut, a reload brings the town up");
  await context.setOffline(false);

  // A new build on the same address: the next visit installs it, the one after plays it.
  const template = readFileSync(join(webDir, "index.html"), "utf8")
    .replace("<title>Fare Town</title>", '<title>Fare Town</title>\n<meta name="build" content="second">');
  writeFileSync(join(work, "index.html"), template);
  execFileSync(process.execPath, [join(webDir, "tools", "pack-page.mjs"), join(work, "index.html"), served]);
  server = await startServer(served, port);  // at full speed now
  await page.reload();
  await townUp();
  // The new worker has fetched the new files once it is activated, and its activation drops the old
  // cache: wait for that state, then look. The ceiling only bounds a failure; a slow machine is
  // waited for.
  const replaced = await page.evaluate(async ({ old, ceilingMs }) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const swapped = async () => {
      const ours = (await caches.keys()).filter((k) => k.startsWith("faretown-"));
      return ours.length === 1 && ours[0] !== old;
    };
    const activated = new Promise((resolve) => {
      const follow = (worker) => {
        if (!worker) return;
        if (worker.state === "activated") resolve();
        worker.addEventListener("statechange", () => worker.state === "activated" && resolve());
      };
      follow(registration.installing);
      follow(registration.waiting);
      // Already the active one but still activating (dropping the old cache).
      if (registration.active?.state === "activating") follow(registration.active);
      registration.addEventListener("updatefound", () => follow(registration.installing));
      // The controller changes as the new worker starts activating, before it drops the old cache:
      // follow it to its activated state.
      navigator.serviceWorker.addEventListener("controllerchange", () => follow(navigator.serviceWorker.controller),
                                               { once: true });
    });
    if (await swapped()) return "swapped";  // activated before the listeners were in place
    // The reload's own update check may not have started one yet.
    if (!registration.installing && !registration.waiting) registration.update().catch(() => {});
    const ceiling = new Promise((resolve) => setTimeout(() => resolve("ceiling"), ceilingMs));
    if ((await Promise.race([activated.then(() => "activated"), ceiling])) === "ceiling")
      return `no new worker activated in ${ceilingMs / 1000} s`;
    return (await swapped()) ? "swapped" : `the caches after activation: ${(await caches.keys()).join(", ")}`;
  }, { old: kept[0], ceilingMs: 180000 });
  check(replaced === "swapped", "the new build's cache replaces the old one", replaced);
  await page.reload();
  await townUp();

  const build = await page.evaluate(() => document.querySelector('meta[name="build"]')?.content ?? "first");
  check(build === "second", "a new build served replaces the kept one", `playing the ${build} build`);
  check(errors.length === 0, "no errors on the page", errors.join("; "));
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}

console.log(failures === 0 ? "offline test: all checks passed" : `offline test: ${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
