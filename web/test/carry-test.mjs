// A save carried between the page and the desktop: the pause menu's "Export save" downloads the
// page's save, which the desktop program imports with every key the same; a save the desktop
// exports imports on the page through "Import save", keeping the one it replaces as the backup;
// a damaged file is refused in one line, on the page and on its console, with nothing changed.
//   node web/test/carry-test.mjs PAGE_DIR FARETOWN
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium } from "./phone.mjs";
import { startServer } from "../tools/serve.mjs";

const [pageDir, faretown] = process.argv.slice(2);
if (!pageDir || !faretown) {
  console.error("usage: node web/test/carry-test.mjs PAGE_DIR FARETOWN");
  process.exit(2);
}
const SAVE_KEY = "faretown.prefs";
const pageSave = "faretown-prefs 1\nfirstRideDone int 1\nsoundOn int 0\ntLevel int 2\ntotalMoney float 4321.5\nend\n";
const desktopSave = "faretown-prefs 1\nfirstRideDone int 1\nsoundOn int 1\ntLevel int 3\ntotalMoney float 777\nvLevel int 1\nend\n";

const work = mkdtempSync(join(tmpdir(), "faretown-carry-"));
const server = await startServer(pageDir, 0);
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium();
const run = (...args) => execFileSync(faretown, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });

try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, acceptDownloads: true });
  const page = await context.newPage();
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(m.text()));
  const state = () => page.evaluate(() => window.faretown.state());
  const stored = (key) => page.evaluate((k) => localStorage.getItem(k), key);
  // Every wait is for the state it needs; the ceiling only bounds a failure.
  const townUp = () => page.waitForFunction(() => window.faretown?.state()?.inGame === true, null,
                                            { timeout: 120000, polling: 100 });
  // A widget that has been on the screen and answering for two frames: a press in the very frame
  // a menu opens can miss it on a slow machine.
  const widget = async (name) => {
    const shown = (n) => {
      const s = window.faretown.state();
      const w = s.widgets.find((v) => v.name === n);
      return w && w.visible && w.interactable ? { ...w, frames: s.frames } : false;
    };
    const first = await page.waitForFunction(shown, name, { timeout: 60000, polling: 100 }).then((h) => h.jsonValue());
    return page.waitForFunction(({ n, since, shown }) => {
      const w = new Function(`return (${shown})`)()(n);
      return w && w.frames >= since + 2 ? w : false;
    }, { n: name, since: first.frames, shown: shown.toString() }, { timeout: 60000, polling: 100 }).then((h) => h.jsonValue());
  };
  const press = async (name) => {
    const w = await widget(name);
    await page.mouse.click(w.x + w.width / 2, w.y + w.height / 2);
  };
  const openMenu = async () => {
    await press("PauseButton");
    await widget("ImportSaveButton");
  };

  await page.goto(`${origin}/`);
  await page.evaluate(({ key, text }) => { localStorage.clear(); localStorage.setItem(key, text); }, { key: SAVE_KEY, text: pageSave });
  await page.reload();
  await townUp();
  assert.equal((await state()).totalMoney, 4321.5);

  // The page's save out to the desktop.
  await openMenu();
  const version = run("--version").trim();
  assert.ok((await state()).widgets.some((w) => w.name === "VersionText" && w.visible), "the pause menu shows the version");
  const download = page.waitForEvent("download", { timeout: 60000 });
  await press("ExportSaveButton");
  const downloaded = join(work, "from-page.txt");
  await (await download).saveAs(downloaded);
  const pageText = await stored(SAVE_KEY);
  assert.equal(readFileSync(downloaded, "utf8"), pageText, "the download is the page's save");
  const desk = join(work, "desk");
  mkdirSync(desk);
  run("--import-save", downloaded, "--data-dir", desk);
  assert.equal(readFileSync(join(desk, "prefs.txt"), "utf8"), pageText, "the desktop holds every key the page saved");

  // A desktop save into the page.
  const other = join(work, "other");
  mkdirSync(other);
  writeFileSync(join(other, "prefs.txt"), desktopSave);
  const exported = join(work, "from-desktop.txt");
  run("--export-save", exported, "--data-dir", other);
  const chooser = page.waitForEvent("filechooser", { timeout: 60000 });
  await press("ImportSaveButton");
  await (await chooser).setFiles(exported);
  await page.waitForFunction(({ key, text }) => localStorage.getItem(key) === text, { key: SAVE_KEY, text: desktopSave },
                             { timeout: 60000, polling: 100 });
  await townUp();
  assert.equal(await stored(`${SAVE_KEY}.bak`), pageText, "the save the import replaced is the backup");
  await page.waitForFunction(() => window.faretown.state().totalMoney === 777, null, { timeout: 60000, polling: 100 });

  // A damaged file: one line, nothing changed.
  const damaged = join(work, "damaged.txt");
  writeFileSync(damaged, "faretown-prefs 1\ntotalMoney float lots\nend\n");
  await openMenu();
  const refusal = page.waitForEvent("console", { predicate: (m) => m.text().includes("not a save"), timeout: 60000 });
  const chooser2 = page.waitForEvent("filechooser", { timeout: 60000 });
  await press("ImportSaveButton");
  await (await chooser2).setFiles(damaged);
  const line = (await refusal).text();
  assert.match(line, /^faretown: that file is not a save the game can read \(line 2: .*\); the save is unchanged$/);
  // The player sees the refusal too, in one line over the game, until their next touch.
  const notice = await page.waitForFunction(() => {
    const box = document.getElementById("notice");
    return box && !box.hidden && box.checkVisibility() ? box.textContent : false;
  }, null, { timeout: 60000, polling: 100 }).then((h) => h.jsonValue());
  assert.match(notice, /^That file is not a save Fare Town can read \(line 2: [^\n]*\)\. Your save is unchanged\.$/);
  assert.ok((await state()).widgets.some((w) => w.name === "ImportSaveButton" && w.visible), "the pause menu stays open");
  await press("ResumeButton");
  await page.waitForFunction(() => document.getElementById("notice").hidden, null, { timeout: 60000, polling: 100 });
  assert.equal(await stored(SAVE_KEY), desktopSave, "a refused file changes nothing");
  assert.equal(await stored(`${SAVE_KEY}.bak`), pageText, "nor the backup");
  console.log(`carry test: a page save imports on the desktop with every key the same, a desktop save on the page ` +
              `(the old one kept as the backup), a damaged file is refused in one line shown to the player; ${version}`);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
