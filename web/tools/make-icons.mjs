// Draws the icons, icon-SIZE.png (by default the page's home-screen sizes, 192 and 512) and, asked
// for with "svg", the scalable icon.svg: a yellow taxi on a street under a blue sky, filling the
// square so the launcher may cut any shape from it. --window-icon writes the window's own icon as
// C++ source instead.
//   node web/tools/make-icons.mjs OUTPUT_DIR [SIZE...] [svg]
//   node web/tools/make-icons.mjs --window-icon FILE SIZE...
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

// Shapes in a 0..1 square, y down; `inside` says how far inside a point is (> 0 inside), in icon units.
const roundRect = (x0, y0, x1, y1, r) => ({
  inside: (x, y) => {
    const qx = Math.abs(x - (x0 + x1) / 2) - (x1 - x0) / 2 + r;
    const qy = Math.abs(y - (y0 + y1) / 2) - (y1 - y0) / 2 + r;
    return -(Math.hypot(Math.max(qx, 0), Math.max(qy, 0)) + Math.min(Math.max(qx, qy), 0) - r);
  },
  svg: (k) => `<rect x="${k(x0)}" y="${k(y0)}" width="${k(x1 - x0)}" height="${k(y1 - y0)}" rx="${k(r)}"`,
});
const circle = (cx, cy, r) => ({
  inside: (x, y) => r - Math.hypot(x - cx, y - cy),
  svg: (k) => `<circle cx="${k(cx)}" cy="${k(cy)}" r="${k(r)}"`,
});
const everywhere = { inside: () => 1, svg: (k) => `<rect width="${k(1)}" height="${k(1)}"` };

// Back to front: later layers cover earlier ones.
const layers = [
  [everywhere, [0x47, 0x9b, 0xe0]],                                // sky
  [roundRect(-1, 0.66, 2, 2, 0), [0x3a, 0x3f, 0x47]],              // street
  [roundRect(0.08, 0.79, 0.22, 0.81, 0.01), [0xf4, 0xf4, 0xf4]],   // lane marks
  [roundRect(0.43, 0.79, 0.57, 0.81, 0.01), [0xf4, 0xf4, 0xf4]],
  [roundRect(0.78, 0.79, 0.92, 0.81, 0.01), [0xf4, 0xf4, 0xf4]],
  [roundRect(0.30, 0.30, 0.70, 0.52, 0.07), [0xf5, 0xb8, 0x00]],   // cabin
  [roundRect(0.35, 0.34, 0.49, 0.48, 0.03), [0xbf, 0xe6, 0xff]],   // windows
  [roundRect(0.51, 0.34, 0.65, 0.48, 0.03), [0xbf, 0xe6, 0xff]],
  [roundRect(0.42, 0.22, 0.58, 0.29, 0.02), [0x22, 0x22, 0x22]],   // roof sign
  [roundRect(0.14, 0.46, 0.86, 0.68, 0.07), [0xf5, 0xb8, 0x00]],   // body
  [roundRect(0.14, 0.55, 0.86, 0.59, 0.0), [0x22, 0x22, 0x22]],    // checker band
  [circle(0.30, 0.69, 0.085), [0x1e, 0x1e, 0x1e]],                 // wheels
  [circle(0.70, 0.69, 0.085), [0x1e, 0x1e, 0x1e]],
  [circle(0.30, 0.69, 0.035), [0xb0, 0xb0, 0xb0]],
  [circle(0.70, 0.69, 0.035), [0xb0, 0xb0, 0xb0]],
  [circle(0.83, 0.50, 0.025), [0xff, 0xf6, 0xc8]],                 // headlight
];

// The same layers as a scalable picture, for launchers that draw icons at any size.
function svg() {
  const k = (v) => +(v * 512).toFixed(2);
  const hex = (c) => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join("");
  const shapes = layers.map(([shape, c]) => `  ${shape.svg(k)} fill="${hex(c)}"/>`).join("\n");
  return `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n${shapes}\n</svg>\n`;
}

// The top layer's colour at a point.
function colourAt(x, y) {
  let colour = layers[0][1];
  for (const [shape, c] of layers) if (shape.inside(x, y) > 0) colour = c;
  return colour;
}

function pixels(size) {
  const rgba = Buffer.alloc(size * size * 4);
  const samples = 4;  // per axis, only on pixels an edge runs through
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const cx = (px + 0.5) / size, cy = (py + 0.5) / size;
      const onEdge = layers.some(([shape]) => Math.abs(shape.inside(cx, cy)) < 0.75 / size);
      let r = 0, g = 0, b = 0, n = 0;
      for (let sy = 0; sy < (onEdge ? samples : 1); ++sy) {
        for (let sx = 0; sx < (onEdge ? samples : 1); ++sx) {
          const c = onEdge ? colourAt((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size) : colourAt(cx, cy);
          r += c[0]; g += c[1]; b += c[2]; ++n;
        }
      }
      const o = (py * size + px) * 4;
      rgba[o] = Math.round(r / n); rgba[o + 1] = Math.round(g / n); rgba[o + 2] = Math.round(b / n); rgba[o + 3] = 255;
    }
  }
  return rgba;
}

// The window's own icon, compiled into the program: each size's RGBA rows, top row first.
function windowIconSource(sizes) {
  const images = sizes.map((size) => {
    const bytes = [...pixels(size)].join(",").replace(/(([^,]*,){32})/g, "$1\n    ");
    return `constexpr unsigned char kIcon${size}[] = {\n    ${bytes}};`;
  });
  const list = sizes.map((size) => `    {${size}, ${size}, kIcon${size}},`).join("\n");
  return `// Drawn by web/tools/make-icons.mjs; do not edit.\n${images.join("\n")}\nconstexpr WindowIconImage kWindowIcon[] = {\n${list}\n};\n`;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
function png(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

const usage = () => {
  console.error("usage: node web/tools/make-icons.mjs OUTPUT_DIR [SIZE... svg]   (icon-SIZE.png, sizes 16 to 1024; icon.svg)\n" +
                "       node web/tools/make-icons.mjs --window-icon FILE SIZE...  (the window's icon as C++ source)");
  process.exit(2);
};
const args = process.argv.slice(2);
const windowIcon = args[0] === "--window-icon";
const [out, ...sizeArgs] = windowIcon ? args.slice(1) : args;
const wantsSvg = !windowIcon && sizeArgs.includes("svg");
const sizes = sizeArgs.filter((a) => a !== "svg").map(Number);
if (!sizeArgs.length && !windowIcon) sizes.push(192, 512);
if (!out || (windowIcon && !sizes.length) || !sizes.every((n) => Number.isInteger(n) && n >= 16 && n <= 1024)) usage();
if (windowIcon) {
  writeFileSync(out, windowIconSource(sizes));
} else {
  mkdirSync(out, { recursive: true });
  for (const size of sizes) writeFileSync(join(out, `icon-${size}.png`), png(size, size, pixels(size)));
  if (wantsSvg) writeFileSync(join(out, "icon.svg"), svg());
}
