// Checkpoints under Node: the ring's pages, their sharing, its bound and its thinning on memory made
// up for it; and the page's own MachineRun on the modules, put back to checkpoints and replayed on,
// against `brim run --png` of the same input and against the music of the run that never went back.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { nativeFrame, differingValues, ARCHIVE } = require('./page_harness.js');

const WEB = process.env.BRIM_WEB_MODULES;
const page = (name) => import(path.join(__dirname, '..', 'page', name));

// ---- the ring on made-up memory

const PAGES = 8;

async function ringKit() {
  const { CheckpointRing, PAGE_BYTES, restorePages } = await page('checkpoint_ring.js');
  const memory = new Uint8Array(PAGES * PAGE_BYTES);
  const fillPage = (index, value) => memory.fill(value, index * PAGE_BYTES, (index + 1) * PAGE_BYTES);
  const all = [...Array(PAGES).keys()];
  return { CheckpointRing, PAGE_BYTES, restorePages, memory, fillPage, all };
}

const TABLE = PAGES * 8;  // a checkpoint's page table, besides its pages

test('a checkpoint holds only the pages changed since the newest one, and none of zeros; restoring puts them all back', async () => {
  const { CheckpointRing, PAGE_BYTES, restorePages, memory, fillPage, all } = await ringKit();
  const ring = new CheckpointRing({ bound: Infinity, interval: 10 });
  for (const [index, value] of [[0, 1], [2, 2], [3, 3], [5, 5]]) fillPage(index, value);
  ring.take(10, memory, all, { at: 10 });
  assert.strictEqual(ring.bytes, 4 * PAGE_BYTES + TABLE, 'four pages of data, two of zeros');
  memory[2 * PAGE_BYTES + 100] = 7;
  ring.take(20, memory, all, { at: 20 });
  assert.strictEqual(ring.bytes, 5 * PAGE_BYTES + 2 * TABLE, 'one page changed');
  const at20 = memory.slice();
  fillPage(3, 0);
  ring.take(30, memory, all, { at: 30 });
  assert.strictEqual(ring.bytes, 5 * PAGE_BYTES + 3 * TABLE, 'a page become zeros costs nothing');

  for (let i = 0; i < memory.length; i += 4093) memory[i] = 0xEE;
  const checkpoint = ring.before(30);
  assert.deepStrictEqual([checkpoint.frame, checkpoint.state], [20, { at: 20 }]);
  restorePages(checkpoint, memory);
  assert.strictEqual(differingValues(memory, at20, memory.length), 0, 'the memory as it was at frame 20');

  // Pages left out of a checkpoint are left alone by its restore.
  const some = new CheckpointRing({ bound: Infinity, interval: 10 });
  some.take(10, memory, [0, 1], {});
  fillPage(1, 9);
  fillPage(4, 9);
  restorePages(some.checkpoints[0], memory);
  assert.deepStrictEqual([memory[PAGE_BYTES], memory[4 * PAGE_BYTES]], [at20[PAGE_BYTES], 9]);
});

test('checkpoints are due every interval after the newest, and a seek takes the newest before its frame', async () => {
  const { CheckpointRing, memory, all } = await ringKit();
  const ring = new CheckpointRing({ bound: Infinity, interval: 100 });
  assert.deepStrictEqual([ring.due(99), ring.due(100)], [false, true]);
  ring.take(100, memory, all, {});
  ring.take(230, memory, all, {});
  assert.deepStrictEqual([ring.due(329), ring.due(330)], [false, true]);
  const before = (f) => ring.before(f)?.frame ?? null;
  assert.deepStrictEqual([100, 101, 230, 231, 5000].map(before), [null, 100, 100, 230, 230]);
  ring.cut(229);
  assert.deepStrictEqual(ring.frames(), [100], 'the checkpoints past a new branch go');
  ring.cut(100);
  assert.deepStrictEqual(ring.frames(), [100], 'the one at its first frame stays');
});

// `count` checkpoints, each with one page of its own that stays as it is after it.
async function checkpoints(count, bound) {
  const kit = await ringKit();
  const ring = new kit.CheckpointRing({ bound, interval: 10 });
  for (let k = 1; k <= count; ++k) {
    kit.fillPage(k, k);
    ring.take(10 * k, kit.memory, kit.all, {});
  }
  return { ring, ...kit };
}

test('the ring holds its bound exactly: at the bytes its checkpoints take all stay, one byte less thins them', async () => {
  const cases = [
    { count: 2, kept: [20] },
    { count: 3, kept: [10, 30] },
    { count: 5, kept: [10, 30, 50] },
    { count: 6, kept: [10, 30, 50, 60] },
  ];
  for (const { count, kept } of cases) {
    const { ring: whole, PAGE_BYTES } = await checkpoints(count, Infinity);
    const bytes = whole.bytes;
    // Page k changes at checkpoint k and stays: only the distinct pages are held.
    assert.strictEqual(bytes, count * (PAGE_BYTES + TABLE));

    const { ring: at } = await checkpoints(count, bytes);
    assert.deepStrictEqual([at.frames(), at.bytes, at.interval], [whole.frames(), bytes, 10], `${count} at the bound`);

    const { ring: past, restorePages, memory } = await checkpoints(count, bytes - 1);
    assert.deepStrictEqual(past.frames(), kept, `${count} one byte past: every other older one goes, the oldest stays`);
    assert.strictEqual(past.interval, 20, 'and they are taken half as often');
    assert.strictEqual(past.bytes, count * PAGE_BYTES + kept.length * TABLE, 'pages a later checkpoint uses stay');
    // The ones kept still restore whole: at frame 10k, pages 1 to k.
    const k = kept[0] / 10;
    const expected = memory.slice();
    expected.fill(0, (k + 1) * PAGE_BYTES);
    memory.fill(0xEE);
    restorePages(past.before(kept[0] + 1), memory);
    assert.strictEqual(differingValues(memory, expected, memory.length), 0, `${count}: frame ${kept[0]}`);
  }
});

test('a bound of one checkpoint holds it, and a byte less holds none', async () => {
  const { CheckpointRing, PAGE_BYTES, memory, fillPage, all } = await ringKit();
  fillPage(1, 1);
  const one = PAGE_BYTES + TABLE;
  for (const [bound, frames, bytes] of [[one, [10], one], [one - 1, [], 0]]) {
    const ring = new CheckpointRing({ bound, interval: 10 });
    ring.take(10, memory, all, {});
    assert.deepStrictEqual([ring.frames(), ring.bytes], [frames, bytes], `bound ${bound}`);
  }
});

// What stands for a module instance: its memory, its Asyncify and its stack pointer.
function fakeInstance({ held = true, bytes, grows = true }) {
  const m = {
    HEAPU8: new Uint8Array(bytes),
    Asyncify: { currData: held ? 64 : null, state: 0, State: { Normal: 0 } },
    stackPointer: 0,
    stackSave: () => m.stackPointer,
    stackRestore: (sp) => (m.stackPointer = sp),
    _web_reserve_memory: (want) => {
      if (!grows) return 0;
      const larger = new Uint8Array(want);
      larger.set(m.HEAPU8);
      m.HEAPU8 = larger;
      return 1;
    },
  };
  return m;
}

test('a checkpoint is put back only into a held instance, growing its memory to the checkpoint\'s, or refused', async () => {
  const { CheckpointRing, PAGE_BYTES } = await page('checkpoint_ring.js');
  const { restoreHeld } = await page('machine_state.js');
  const source = new Uint8Array(3 * PAGE_BYTES).fill(5);
  const ring = new CheckpointRing({ bound: Infinity, interval: 1 });
  ring.take(1, source, [0, 1, 2], { data: 4096, stackPointer: 2000 });
  const checkpoint = ring.checkpoints[0];

  const small = fakeInstance({ bytes: PAGE_BYTES });
  restoreHeld(small, checkpoint);
  assert.deepStrictEqual([small.HEAPU8.length, small.HEAPU8[3 * PAGE_BYTES - 1], small.Asyncify.currData, small.stackPointer],
                         [3 * PAGE_BYTES, 5, 4096, 2000], 'grown, filled, and Asyncify and the stack pointer set');
  assert.throws(() => restoreHeld(fakeInstance({ bytes: PAGE_BYTES, held: false }), checkpoint), /the run is not held/);
  assert.throws(() => restoreHeld(fakeInstance({ bytes: PAGE_BYTES, grows: false }), checkpoint),
                /cannot have the 196608 bytes of memory a checkpoint needs/);
  const busy = fakeInstance({ bytes: 3 * PAGE_BYTES });
  busy.Asyncify.state = 2;  // rewinding: the machine is running
  assert.throws(() => restoreHeld(busy, checkpoint), /the run is not held/);
});

// ---- the page's MachineRun on the modules

// A stepped run of `program` as the page makes it, without the page: what it draws and hears is kept.
async function machineRun(program, ringOptions) {
  const { MachineRun } = await page('machine_run.js');
  const { CheckpointRing } = await page('checkpoint_ring.js');
  const factory = require(path.join(WEB, `${program}.js`));
  const wasm = await WebAssembly.compile(fs.readFileSync(path.join(WEB, `${program}.wasm`)));
  const drawn = new Map();
  const heard = [];
  const run = new MachineRun({
    factory,
    wasm,
    facts: { width: 320, height: 200, frameRate: 70.086, sampleRate: 49716 },
    archive: fs.readFileSync(ARCHIVE),
    draw: (rgba, frame) => drawn.set(frame, Buffer.from(rgba)),
    audio: { play: (samples) => heard.push(Int16Array.from(samples)) },
    stepped: true,
    ring: new CheckpointRing(ringOptions),
  });
  const ended = run.run();
  await run.runTo(0);
  const samplesHeard = () => heard.reduce((n, s) => n + s.length, 0);
  return { run, drawn, heard, ended, samplesHeard };
}

// The pointer moved every 300 frames, so that each stretch of the run shows a picture of its own.
const moveAt = (f) => ({ x: 20 + ((f * 7) % 280), y: 20 + ((f * 3) % 160) });

test('seeks put checkpoints back and replay from them, each frame as brim run --png draws it', async () => {
  const { run, drawn } = await machineRun('titlemenu', { interval: 100 });
  const script = ['1 mouse 160 100'];
  for (let f = 300; f <= 3000; f += 300) {
    await run.runTo(f);
    const { x, y } = moveAt(f);
    run.setMouse(x, y, 0);
    script.push(`${f + 1} mouse ${x} ${y}`);
  }
  await run.runTo(3200);
  const hundreds = (from, to) => [...Array((to - from) / 100 + 1).keys()].map((i) => from + 100 * i);
  assert.deepStrictEqual(run.ring.frames(), hundreds(100, 3200));
  const shows = (frame, input, why) => {
    assert.strictEqual(differingValues(drawn.get(frame), nativeFrame('titlemenu', frame, ARCHIVE, input)), 0, `${why} (frame ${frame})`);
  };
  // The intro's frames 260 to 320 wait deeper in the program's stack than the menu does.
  const seeks = [
    { to: 2999, from: 2900, why: 'back, just before a checkpoint' },
    { to: 1500, from: 1400, why: 'back to a checkpoint\'s own frame, from the one before it' },
    { to: 301, from: 300, why: 'back into the intro, just after a checkpoint' },
    { to: 3150, from: 3100, why: 'forward past the checkpoints between, from the nearest' },
    { to: 2250, from: 2200, why: 'back again' },
    { to: 2290, from: null, why: 'forward with no checkpoint between: on from where it holds' },
  ];
  for (const s of seeks) {
    assert.ok(run.canSeekHeld(s.to), s.why);
    run.ring.restoredFrom = null;
    assert.strictEqual(await run.seekHeld(s.to), s.to, s.why);
    assert.strictEqual(run.ring.restoredFrom, s.from, s.why);
    shows(s.to, script, s.why);
  }
  assert.strictEqual(run.canSeekHeld(100), false, 'up to the oldest checkpoint a fresh instance is needed');
  // A checkpoint of an instance that had its archive elsewhere is refused: its pages leave it out.
  const elsewhere = { ...run.ring.before(3000), state: { ...run.ring.before(3000).state, archiveAt: run.archiveAt + 16 } };
  assert.throws(() => run.restore(elsewhere), /its archive elsewhere/);

  // Put back, a checkpoint has the stack pointer where a run held at its frame has it, deeper in
  // the intro than in the menu: Asyncify rewinds the frames above it, and calls go on below them.
  const straight = await machineRun('titlemenu', { interval: Infinity });
  await straight.run.runTo(300);
  const deep = straight.run.module.stackSave();
  assert.ok(deep < run.module.stackSave(), 'the intro waits deeper than the menu');
  run.restore(run.ring.before(301));
  assert.strictEqual(run.module.stackSave(), deep);
  await run.seekAhead(301);
  shows(301, script, 'on from the checkpoint put back');
  straight.run.stop();

  // A seek back, then the person moves the pointer: a new branch, whose checkpoints replace the old.
  await run.seekHeld(1200);
  run.setMouse(33, 44, 0);
  const branch = [...script.filter((line) => Number(line.split(' ')[0]) <= 1200), '1201 mouse 33 44'];
  await run.runTo(2600);
  assert.deepStrictEqual(run.ring.frames(), hundreds(100, 2600), 'the old branch\'s went, the new one\'s came');
  assert.ok(run.ring.checkpoints.every((c, i, all) => i === 0 || c.table !== all[i - 1].table));
  assert.strictEqual(run.history.end, 2600, 'the kept input is the new branch\'s');
  shows(2600, branch, 'played on after the seek back');
  for (const [to, from] of [[2150, 2100], [1250, 1200], [2599, 2500]]) {
    await run.seekHeld(to);
    assert.strictEqual(run.ring.restoredFrom, from);
    shows(to, branch, 'a seek on the new branch');
  }
  run.stop();
});

test('after a checkpoint is put back the music and the end are those of the run that never went back', async () => {
  const straight = await machineRun('animscene', { interval: 100 });
  await straight.run.runTo(250);
  const through250 = straight.samplesHeard();
  const end = await straight.run.runTo(100000);
  const { code } = await straight.ended;
  const all = straight.heard;

  const seeking = await machineRun('animscene', { interval: 100 });
  await seeking.run.runTo(450);
  assert.deepStrictEqual(seeking.run.ring.frames(), [100, 200, 300, 400]);
  const before = seeking.samplesHeard();
  await seeking.run.seekHeld(250);
  assert.strictEqual(seeking.run.ring.restoredFrom, 200);
  assert.strictEqual(seeking.samplesHeard(), before, 'a seek hands no music over');
  const resumed = await seeking.run.runTo(100000);
  const result = await seeking.ended;
  assert.deepStrictEqual([resumed, result.code], [end, code], 'it ends where and as the straight run ended');

  const flat = (pieces, from) => {
    const out = new Int16Array(pieces.reduce((n, p) => n + p.length, 0));
    pieces.reduce((at, p) => (out.set(p, at), at + p.length), 0);
    return out.subarray(from);
  };
  const expected = flat(all, through250);
  const got = flat(seeking.heard, before);
  assert.ok(expected.some((s) => s !== 0), 'the scene plays music after frame 250');
  assert.strictEqual(got.length, expected.length);
  const first = expected.findIndex((s, i) => s !== got[i]);
  assert.strictEqual(first, -1, `the samples after the seek differ from sample ${first} on`);
});
