// Puts the page together in its folder: the page's own files as they are, the modules and the
// sample archive gzip-compressed (the page unpacks them with DecompressionStream, so a plain static
// server serves them small), the app icons cut from the title picture, the list of what the page
// fetches, and the service worker that keeps all of it for offline use under this build's name.
//
//   node page_pack.js OUT MODULES BRIM PAGE_FILE...
// MODULES holds titlemenu.js/.wasm, animscene.js/.wasm and sample-archive.bin; BRIM is the native
// brim, which draws the title picture.
const crypto = require('node:crypto');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { PNG } = require('pngjs');

const [out, modules, brim, ...pageFiles] = process.argv.slice(2);
const COMPRESSED = ['sample-archive.bin', 'titlemenu.js', 'titlemenu.wasm', 'animscene.js', 'animscene.wasm'];
// The title picture's frame, and the part of it the icon shows: the brig at sunset, 120 columns by
// 100 rows, square on a 4:3 screen.
const ICON_FRAME = 450;
const ICON_CUT = { x: 110, y: 45, width: 120, height: 100 };
const ICON_SIZES = [192, 512];

fs.mkdirSync(out, { recursive: true });
const written = new Map();  // name -> bytes
const put = (name, bytes) => {
  fs.writeFileSync(path.join(out, name), bytes);
  written.set(name, bytes);
};

for (const file of pageFiles) {
  const name = path.basename(file);
  if (name !== 'sw.js') put(name, fs.readFileSync(file));
}
for (const name of COMPRESSED) put(`${name}.gz`, zlib.gzipSync(fs.readFileSync(path.join(modules, name)), { level: 9 }));

// Nearest neighbour from the cut, as the page shows pixels.
function icon(frame, size) {
  const png = new PNG({ width: size, height: size });
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const sx = ICON_CUT.x + Math.floor((x * ICON_CUT.width) / size);
      const sy = ICON_CUT.y + Math.floor((y * ICON_CUT.height) / size);
      frame.data.copy(png.data, (y * size + x) * 4, (sy * frame.width + sx) * 4, (sy * frame.width + sx) * 4 + 4);
    }
  }
  return PNG.sync.write(png);
}
const title = path.join(out, '.title.png');
const r = spawnSync(brim, ['run', 'titlemenu', '--max-frames', String(ICON_FRAME + 1), '--png', `${ICON_FRAME}=${title}`],
                    { encoding: 'utf8' });
if (!fs.existsSync(title)) throw new Error(`${brim} drew no title picture: ${r.stderr}`);
const frame = PNG.sync.read(fs.readFileSync(title));
fs.rmSync(title);
for (const size of ICON_SIZES) put(`icon-${size}.png`, icon(frame, size));

// The build's name is what it holds, so a new build is a new service worker and a new cache.
const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const hash = crypto.createHash('sha256');
for (const name of [...written.keys()].sort()) hash.update(name).update(written.get(name));
const build = hash.digest('hex').slice(0, 16);

// What the page fetches at its start, with the bytes it is told to expect for its progress bar; and
// every file the offline copy keeps, with its SHA-256, so that the page can put into the cache the
// copies it already has (its own fetches, and the browser's of the page itself) and the worker
// fetches only what is missing: one download of each file on a first visit.
const fetched = Object.fromEntries(COMPRESSED.map((n) => [`${n}.gz`, written.get(`${n}.gz`).length]));
const kept = Object.fromEntries([...written.keys()].sort().map((n) => [n, sha256(written.get(n))]));
put('page-files.json', Buffer.from(JSON.stringify({ build, files: fetched, kept }, null, 1) + '\n'));

const worker = fs.readFileSync(pageFiles.find((f) => path.basename(f) === 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify([...Object.keys(kept), 'page-files.json']));
put('sw.js', Buffer.from(worker));

// Only what this build wrote: files of an earlier build would be served and never used.
for (const name of fs.readdirSync(out)) {
  if (!written.has(name)) fs.rmSync(path.join(out, name), { recursive: true, force: true });
}
