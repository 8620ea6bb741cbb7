// The page server against a page folder that changes or holds links while it serves: every answer
// comes from a regular file inside the folder, and no error on one answer stops the server.
//   node --test web/test/serve-test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { request } from "node:http";
import { mkdirSync, mkdtempSync, renameSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startServer } from "../tools/serve.mjs";

// `onData` hears of each piece of the body as it arrives.
function get(server, path, headers = {}, onData = () => {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: "127.0.0.1", port: server.address().port, path, headers }, (res) => {
      const parts = [];
      res.on("data", (d) => {
        parts.push(d);
        onData();
      });
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      res.on("error", reject);
    });
    req.on("error", reject);
    req.end();
  });
}

async function withPage(files, body, options) {
  const page = mkdtempSync(join(tmpdir(), "faretown-serve-"));
  const outside = mkdtempSync(join(tmpdir(), "faretown-outside-"));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(page, name), text);
  writeFileSync(join(outside, "secret.txt"), "secret\n");
  const server = await startServer(page, 0, options);
  try {
    await body({ page, outside, server });
  } finally {
    server.close();
    rmSync(page, { recursive: true, force: true });
    rmSync(outside, { recursive: true, force: true });
  }
}

test("a compressed copy that leads out of the folder or is no file is passed over", async () => {
  await withPage({ "sw.js": "worker\n", "icon.png": "png\n", "icon.png.gz": "gz\n" }, async ({ page, outside, server }) => {
    symlinkSync(join(outside, "secret.txt"), join(page, "sw.js.gz"));
    mkdirSync(join(page, "icon.png.br"));
    const cases = [
      { path: "/sw.js", accept: "gzip", body: "worker\n", encoding: undefined },
      { path: "/icon.png", accept: "br, gzip", body: "gz\n", encoding: "gzip" },
      { path: "/icon.png", accept: "br", body: "png\n", encoding: undefined },
    ];
    for (const c of cases) {
      const answer = await get(server, c.path, { "Accept-Encoding": c.accept });
      assert.equal(answer.status, 200, c.path);
      assert.equal(answer.body.toString(), c.body, `${c.path} with ${c.accept}`);
      assert.equal(answer.headers["content-encoding"], c.encoding, `${c.path} with ${c.accept}`);
    }
  });
});

test("a file replaced while it is sent is sent whole as it was, and the server serves on", async () => {
  const old = "a".repeat(64 * 1024);
  // About half a second for the old file, so the new build lands while it is on its way (after its
  // first piece has arrived).
  await withPage({ "faretown.js": old }, async ({ page, server }) => {
    let started;
    const onItsWay = new Promise((r) => (started = r));
    const answer = get(server, "/faretown.js", {}, () => started());
    await onItsWay;  // the first piece is in, the rest still on its way
    writeFileSync(join(page, "next.js"), "b".repeat(10));
    renameSync(join(page, "next.js"), join(page, "faretown.js"));
    const sent = await answer;
    assert.equal(sent.status, 200);
    assert.equal(sent.body.toString(), old);
    const next = await get(server, "/faretown.js");
    assert.equal(next.body.toString(), "b".repeat(10));
    rmSync(join(page, "faretown.js"));
    assert.equal((await get(server, "/faretown.js")).status, 404);
  }, { kilobitsPerSecond: 1000 });
});
