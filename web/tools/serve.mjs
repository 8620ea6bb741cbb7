// A small static server for the built page, on 127.0.0.1 only. It serves the files of one folder and
// nothing else: no listings, no paths that lead out of it, only GET and HEAD.
//   node web/tools/serve.mjs PAGE_DIR [--port N]     (N = 0 picks a free port)
import { createServer } from "node:http";
import { createReadStream, realpathSync, statSync } from "node:fs";
import { extname, join, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
};

// The file under `root` that a request path names, or null. Decoded once; "." and ".." segments,
// backslashes and NUL bytes are refused outright, and the real path (links resolved) must still lie
// inside the folder.
export function resolveRequest(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split("?")[0].split("#")[0]);
  } catch {
    return null;
  }
  if (!path.startsWith("/") || path.includes("\0") || path.includes("\\")) return null;
  const segments = path.split("/").slice(1);
  if (segments.some((s) => s === "." || s === "..")) return null;
  if (path.endsWith("/")) segments[segments.length - 1] = "index.html";
  try {
    const file = realpathSync(join(root, ...segments));
    if (!file.startsWith(root + sep) || !statSync(file).isFile()) return null;
    return file;
  } catch {
    return null;
  }
}

export function startServer(pageDir, port = 8080) {
  const root = realpathSync(pageDir);
  const server = createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = resolveRequest(root, req.url ?? "/");
    const type = file && TYPES[extname(file)];
    if (!type) {
      res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
      return;
    }
    res.writeHead(200, {
      "Content-Type": type,
      "Content-Length": statSync(file).size,
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const args = process.argv.slice(2);
  const portAt = args.indexOf("--port");
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
  const dir = args.find((a, i) => !a.startsWith("--") && i !== portAt + 1);
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node web/tools/serve.mjs PAGE_DIR [--port N]");
    process.exit(2);
  }
  const server = await startServer(dir, port);
  console.log(`Fare Town is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
}
