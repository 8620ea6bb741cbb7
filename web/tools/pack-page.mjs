// Finishes the built page in PAGE_DIR: writes index.html from its template with the size of the
// WebAssembly (for the progress bar), names the build by a hash of its files, writes the service
// worker that caches exactly those files under that name, and stores a gzip and a brotli copy of
// each file beside it for the server to send. Prints the sizes.
//   node web/tools/pack-page.mjs INDEX_TEMPLATE PAGE_DIR
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [template, pageDir] = process.argv.slice(2);
if (!template || !pageDir) {
  console.error("usage: node web/tools/pack-page.mjs INDEX_TEMPLATE PAGE_DIR");
  process.exit(2);
}
const workerTemplate = join(dirname(fileURLToPath(import.meta.url)), "..", "sw.js");
const COMPRESSED = [".gz", ".br"];
const isCopy = (name) => COMPRESSED.some((ext) => name.endsWith(ext));

const wasmBytes = statSync(join(pageDir, "faretown.wasm")).size;
writeFileSync(join(pageDir, "index.html"), readFileSync(template, "utf8").replaceAll("@WASM_BYTES@", String(wasmBytes)));

// Every file of the page but the worker itself, in a fixed order, so the same build gets the same name.
const files = readdirSync(pageDir).filter((f) => !isCopy(f) && f !== "sw.js" && statSync(join(pageDir, f)).isFile()).sort();
const hash = createHash("sha256").update(readFileSync(workerTemplate));
for (const f of files) hash.update(f).update("\0").update(readFileSync(join(pageDir, f))).update("\0");
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(workerTemplate, "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(["./", ...files]));
writeFileSync(join(pageDir, "sw.js"), worker);

// A compressed copy is kept only where it is smaller; a stale one from an earlier build goes.
let raw = 0, gz = 0, br = 0;
for (const f of [...files, "sw.js"]) {
  const bytes = readFileSync(join(pageDir, f));
  const copies = {
    ".gz": gzipSync(bytes, { level: 9 }),
    ".br": brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
  };
  raw += bytes.length;
  for (const [ext, packed] of Object.entries(copies)) {
    const path = join(pageDir, f + ext);
    const keep = packed.length < bytes.length;
    if (keep) writeFileSync(path, packed);
    else if (existsSync(path)) rmSync(path);
    if (ext === ".gz") gz += keep ? packed.length : bytes.length;
    else br += keep ? packed.length : bytes.length;
  }
}
const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
console.log(`page ${version}: ${files.length + 1} files, ${kib(raw)}; gzip ${kib(gz)}, brotli ${kib(br)}`);
