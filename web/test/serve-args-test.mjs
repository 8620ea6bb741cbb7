// The page server's command line: where it listens, and one line (no stack trace) for a port in
// use, an address not of this machine and a malformed number.
//   node web/test/serve-args-test.mjs
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { startServer } from "../tools/serve.mjs";

const serveScript = fileURLToPath(new URL("../tools/serve.mjs", import.meta.url));
const page = mkdtempSync(join(tmpdir(), "faretown-serve-"));
writeFileSync(join(page, "index.html"), "<!doctype html><title>t</title>\n");

// Runs the server's command line until it prints its first line or ends.
function serve(...args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [serveScript, page, ...args], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "", err = "";
    child.stdout.on("data", (d) => {
      out += d;
      if (out.includes("\n")) child.kill();
    });
    child.stderr.on("data", (d) => (err += d));
    child.on("close", (code) => resolve({ code, out, err }));
  });
}

const busy = await startServer(page, 0);
const busyPort = busy.address().port;
try {
  const cases = [
    { args: ["--port", String(busyPort)], code: 1, says: `127.0.0.1 port ${busyPort} is in use already` },
    { args: [`--port=${busyPort}`], code: 1, says: "is in use already" },
    { args: ["--host", "192.0.2.1", "--port", "0"], code: 1, says: "192.0.2.1 is not an address of this machine" },
    { args: ["--port", "0x50"], code: 2, says: "--port needs a whole number" },
    { args: ["--port", " 80"], code: 2, says: "--port needs a whole number" },
    { args: ["--port", "70000"], code: 2, says: "--port needs a whole number" },
    { args: ["--rate", "fast"], code: 2, says: "--rate needs a whole number" },
    { args: ["--speed", "1"], code: 2, says: "Unknown option '--speed'" },
  ];
  for (const c of cases) {
    const r = await serve(...c.args);
    assert.equal(r.code, c.code, `${c.args.join(" ")}: exit ${r.code}, ${r.err}`);
    assert.ok(r.err.startsWith("serve: ") && r.err.includes(c.says), `${c.args.join(" ")}: ${r.err}`);
    assert.ok(!r.err.includes("    at "), `${c.args.join(" ")} printed a stack trace: ${r.err}`);
  }
  // A free port on the address asked for, named in the line it prints.
  const r = await serve("--host=127.0.0.1", "--port", "0");
  assert.match(r.out, /^Fare Town is served at http:\/\/127\.0\.0\.1:[1-9][0-9]*\//, r.out + r.err);
  console.log("serve-test: one line for a busy port, a foreign address and bad numbers; --host and --port heeded");
} finally {
  busy.close();
  rmSync(page, { recursive: true, force: true });
}
