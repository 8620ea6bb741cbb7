// A small static server for the built page, on 127.0.0.1 unless told otherwise. It serves the files of one folder and
// nothing else: no listings, no paths that lead out of it, only GET and HEAD. A file's brotli or gzip
// copy beside it (FILE.br, FILE.gz, written by pack-page.mjs) is sent instead when the browser takes
// that encoding. Every answer must be revalidated (ETag), so a new build is seen at once; the page's
// service worker is what keeps it for offline play.
//   node web/tools/serve.mjs PAGE_DIR [--host H] [--port N] [--rate KBIT]
// H is the address to listen on (127.0.0.1 by default: this machine alone; 0.0.0.0 or :: open it to
// the network); N = 0 picks a free port; --rate sends at most KBIT kilobits a second in all, as a
// slow phone network would, to see the page load. Values go after a blank or '='.
import { createServer } from "node:http";
import { Transform, pipeline } from "node:stream";
import { closeSync, constants, createReadStream, fstatSync, openSync, realpathSync, statSync } from "node:fs";
import { extname, join, sep } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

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
  return servable(root, join(root, ...segments));
}

// The real path of `path` (links resolved) when it is a regular file inside `root`, else null.
function servable(root, path) {
  try {
    const file = realpathSync(path);
    return file.startsWith(root + sep) && statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The encodings a request accepts, from its Accept-Encoding header ("q=0" refuses one).
function acceptedEncodings(header = "") {
  const accepted = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The copy of `file` (a real path inside `root`) to send: brotli, then gzip, then the file itself. A
// copy is checked as the file is: a link out of the folder or a folder in its place is not sent.
export function chooseEncoding(root, file, acceptEncoding) {
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    const copy = accepted.has(encoding) && servable(root, file + ext);
    if (copy) return { encoding, path: copy };
  }
  return { encoding: null, path: file };
}

// Opens what was chosen and takes its size from the open file, so a file replaced in between (a
// rebuild) is either sent whole as it was opened or not at all. Null when it cannot be opened as a
// regular file.
function openRegular(path) {
  let fd;
  try {
    fd = openSync(path, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
    const stat = fstatSync(fd);
    if (stat.isFile()) return { fd, stat };
  } catch {
    // gone or changed since it was chosen
  }
  if (fd !== undefined) closeSync(fd);
  return null;
}

// Passes bytes on no faster than `bytesPerSecond`, shared by every response of one server.
function pacer(bytesPerSecond) {
  let free = Date.now();  // when the shared line is next free
  return () => new Transform({
    transform(chunk, _encoding, done) {
      const parts = [];
      for (let at = 0; at < chunk.length; at += 4096) parts.push(chunk.subarray(at, at + 4096));
      const sendNext = () => {
        const part = parts.shift();
        if (!part) return done();
        free = Math.max(free, Date.now()) + (part.length * 1000) / bytesPerSecond;
        setTimeout(() => {
          this.push(part);
          sendNext();
        }, free - Date.now());
      };
      sendNext();
    },
  });
}

export function startServer(pageDir, port = 8080, { kilobitsPerSecond = 0, host = "127.0.0.1" } = {}) {
  const root = realpathSync(pageDir);
  const paced = kilobitsPerSecond > 0 ? pacer((kilobitsPerSecond * 1000) / 8) : null;
  const sent = { requests: 0, bytes: 0 };  // body bytes sent, for the tests' download figures
  const notFound = (res) => res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
  const server = createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = resolveRequest(root, req.url ?? "/");
    const type = file && TYPES[extname(file)];
    if (!type) return notFound(res);
    const { encoding, path } = chooseEncoding(root, file, req.headers["accept-encoding"]);
    const opened = openRegular(path);
    if (!opened) return notFound(res);
    const { fd, stat } = opened;
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": type,
      "Cache-Control": "no-cache",
      ETag: etag,
      "Last-Modified": stat.mtime.toUTCString(),
      Vary: "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    sent.requests++;
    if (req.headers["if-none-match"] === etag || req.method === "HEAD" || stat.size === 0) {
      closeSync(fd);
      if (req.headers["if-none-match"] === etag) res.writeHead(304, headers).end();
      else res.writeHead(200, { ...headers, "Content-Length": stat.size }).end();
      return;
    }
    headers["Content-Length"] = stat.size;
    res.writeHead(200, headers);
    sent.bytes += stat.size;
    // Any error on the way (a read error, the browser gone) ends this answer and nothing else.
    const body = createReadStream(null, { fd, start: 0, end: stat.size - 1 });
    const done = (error) => {
      if (error) res.destroy();
    };
    if (paced) pipeline(body, paced(), res, done);
    else pipeline(body, res, done);
  });
  server.sent = sent;
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

// Why the server could not listen, in one line.
function listenProblem(error, host, port) {
  const where = `${host} port ${port}`;
  if (error.code === "EADDRINUSE") return `${where} is in use already (another server?); choose another with --port`;
  if (error.code === "EACCES") return `${where} needs more rights than this user has; choose a port above 1023`;
  if (error.code === "EADDRNOTAVAIL" || error.code === "ENOTFOUND")
    return `${host} is not an address of this machine; choose another with --host`;
  return `cannot listen on ${where}: ${error.message}`;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? "").href) {
  const usage = "usage: node web/tools/serve.mjs PAGE_DIR [--host H] [--port N] [--rate KBIT]";
  const refuse = (why) => {
    console.error(`serve: ${why}\n${usage}`);
    process.exit(2);
  };
  let parsed;
  try {
    parsed = parseArgs({
      allowPositionals: true,
      options: { host: { type: "string" }, port: { type: "string" }, rate: { type: "string" } },
    });
  } catch (error) {
    refuse(error.message.split(". ")[0]);
  }
  const { values, positionals } = parsed;
  // Plain decimals only: "0x50", " 80" or "8e3" are refused rather than read as some other port.
  const whole = (text, fallback) => (text === undefined ? fallback : /^[0-9]+$/.test(text) ? Number(text) : NaN);
  const port = whole(values.port, 8080);
  const rate = whole(values.rate, 0);
  const host = values.host ?? "127.0.0.1";
  if (positionals.length !== 1) refuse(positionals.length ? "one PAGE_DIR only" : "which folder? PAGE_DIR is missing");
  if (!(port >= 0 && port <= 65535)) refuse(`--port needs a whole number from 0 to 65535, not '${values.port}'`);
  if (!(rate >= 0)) refuse(`--rate needs a whole number of kilobits a second, not '${values.rate}'`);
  if (!host) refuse("--host needs an address");
  const [dir] = positionals;
  let isFolder = false;
  try {
    isFolder = statSync(dir).isDirectory();
  } catch {}
  if (!isFolder) {
    console.error(`serve: ${dir} is not a folder (build the page first: scripts/serve-web.sh --build-only)`);
    process.exit(1);
  }
  let server;
  try {
    server = await startServer(dir, port, { kilobitsPerSecond: rate, host });
  } catch (error) {
    console.error(`serve: ${listenProblem(error, host, port)}`);
    process.exit(1);
  }
  const { address, port: bound } = server.address();
  const shown = address.includes(":") ? `[${address}]` : address;
  console.log(`Fare Town is served at http://${shown}:${bound}/ (Ctrl-C stops)`);
}
