// The page's WebAssembly modules under Node, unpaced, against the native build: the same machine,
// host and music player must give the same run and the same samples.
const { test } = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const WEB = process.env.BRIM_WEB_MODULES;
const BRIM = path.join(process.env.BRIM_NATIVE_DIR, 'brim');
const ARCHIVE = path.join(WEB, 'sample-archive.bin');

// A fresh instance of a program's module with nobody at the page: no pauses, no input. (Given the
// binary, as this Emscripten would fetch a file name with Node's fetch and fail.) The music the
// run hands over as it goes is put in `heard`, a piece at a time.
function instance(program, heard = []) {
  const factory = require(path.join(WEB, `${program}.js`));
  const module = {
    brim: {
      frameShown: () => 0, wait: () => Promise.resolve(), retrace: () => {}, nextKey: () => -1, mouse: () => 160 | (100 << 9),
      samples: (at, count) => heard.push(module.HEAP16.slice(at >> 1, (at >> 1) + count)),
    },
    wasmBinary: fs.readFileSync(path.join(WEB, `${program}.wasm`)),
  };
  return factory(module);
}

async function runModule(program) {
  const heard = [];
  const m = await instance(program, heard);
  const archive = fs.readFileSync(ARCHIVE);
  const at = m._malloc(archive.length);
  m.HEAPU8.set(archive, at);
  const code = m.ccall('web_run', 'number', ['number', 'number'], [at, archive.length]);
  heard.push(m.HEAP16.slice(m._web_samples() >> 1, (m._web_samples() >> 1) + m._web_sample_count()));
  const samples = new Int16Array(heard.reduce((n, piece) => n + piece.length, 0));
  heard.reduce((from, piece) => (samples.set(piece, from), from + piece.length), 0);
  return { code, frame: m._web_frame(), samples, rate: m._web_sample_rate(), pieces: heard.length };
}

function wavData(file) {
  const bytes = fs.readFileSync(file);
  for (let at = 12; at + 8 <= bytes.length; ) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'data') return new Int16Array(bytes.buffer.slice(bytes.byteOffset + at + 8, bytes.byteOffset + at + 8 + size));
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no data chunk`);
}

test('animscene ends as in the native build, with the same music sample for sample', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brim-web-'));
  const wav = path.join(dir, 'native.wav');
  const native = spawnSync(BRIM, ['run', 'animscene', '--archive', ARCHIVE, '--wav', wav], { encoding: 'utf8' });
  assert.strictEqual(native.status, 0, native.stderr);
  const nativeFrame = Number(/at frame (\d+)/.exec(native.stderr)[1]);

  const web = await runModule('animscene');
  assert.strictEqual(web.code, 0);
  assert.ok(web.pieces > 2, `the music was handed over as the run went: ${web.pieces} pieces`);
  assert.strictEqual(web.frame, nativeFrame);
  assert.strictEqual(web.frame, 488);

  const expected = wavData(wav);
  assert.ok(expected.some((s) => s !== 0), 'the native run played music');
  assert.strictEqual(web.samples.length, expected.length);
  const first = expected.findIndex((s, i) => s !== web.samples[i]);
  assert.strictEqual(first, -1, `the samples differ from sample ${first} on`);
  fs.rmSync(dir, { recursive: true });
});

test('a second run in one instance is refused', async () => {
  const m = await instance('animscene');
  const archive = fs.readFileSync(ARCHIVE);
  const at = m._malloc(archive.length);
  m.HEAPU8.set(archive, at);
  assert.strictEqual(m.ccall('web_run', 'number', ['number', 'number'], [at, archive.length]), 0);
  assert.strictEqual(m.ccall('web_run', 'number', ['number', 'number'], [at, archive.length]), -1);
});

// The page hands the host a click that came and went between two retraces by its press and
// release; the host keeps it for the program's polls, as it keeps a script's two events at one frame.
test('a click between two retraces reaches the title menu, as two events at one frame do natively', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brim-web-'));
  const script = path.join(dir, 'in.txt');
  fs.writeFileSync(script, '0 mouse 184 159\n700 mouse 184 159 left\n700 mouse 184 159\n' +
                           '1000 key esc down\n1003 key esc up\n1300 key enter down\n');
  const native = spawnSync(BRIM, ['run', 'titlemenu', '--archive', ARCHIVE, '--input', script], { encoding: 'utf8' });
  assert.strictEqual(native.status, 0, native.stderr);
  const nativeFrame = Number(/at frame (\d+)/.exec(native.stderr)[1]);

  const over = 184 | (159 << 9);
  const keys = [[1000, 0x101], [1003, 0x01], [1300, 0x11c]];  // Esc down, up, Enter down
  let m = null;
  let clicked = false;
  m = await require(path.join(WEB, 'titlemenu.js'))({
    brim: {
      frameShown: () => 0,
      wait: () => Promise.resolve(),
      samples: () => {},
      nextKey: () => (keys.length > 0 && keys[0][0] <= m._web_frame() ? keys.shift()[1] : -1),
      mouse: () => {
        if (clicked || m._web_frame() < 700) return over;
        clicked = true;
        return over | (1 << 20) | (1 << 22);  // no button held, the left one pressed and released
      },
    },
    wasmBinary: fs.readFileSync(path.join(WEB, 'titlemenu.wasm')),
  });
  const archive = fs.readFileSync(ARCHIVE);
  const at = m._malloc(archive.length);
  m.HEAPU8.set(archive, at);
  const code = m.ccall('web_run', 'number', ['number', 'number'], [at, archive.length]);
  // Without the click Esc would end the menu with 1 at frame 1033.
  assert.strictEqual(code, 0);
  assert.strictEqual(m._web_frame(), nativeFrame);
  fs.rmSync(dir, { recursive: true });
});

// The page's archive check is brim's: the same lines for the sample, for random bytes of its size
// and for the sample cut at 3 MB.
test('the archive check in the module finds what brim archive check finds', async () => {
  const { ArchiveCheck } = await import(path.join(__dirname, '..', 'page', 'page_archive.js'));
  const check = new ArchiveCheck(await instance('titlemenu'));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brim-web-'));
  const sample = fs.readFileSync(ARCHIVE);
  let seed = 12345;
  const random = sample.map(() => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  const cases = { sample, random, cut: sample.subarray(0, 3000000) };
  for (const [name, bytes] of Object.entries(cases)) {
    const file = path.join(dir, `${name}.bin`);
    fs.writeFileSync(file, bytes);
    for (const program of ['titlemenu', null]) {
      const args = ['archive', 'check', file, ...(program ? ['--program', program] : [])];
      const native = spawnSync(BRIM, args, { encoding: 'utf8' });
      const lines = native.status === 0 ? [] : native.stdout.trim().split('\n').map((l) => l.slice(file.length + 2));
      assert.deepStrictEqual(check.findings(bytes, program), lines, `${name}, ${program}`);
      assert.strictEqual(native.status, name === 'sample' ? 0 : 2, native.stderr);
    }
  }
  fs.rmSync(dir, { recursive: true });
});
