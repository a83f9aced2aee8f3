// Checkpoints in the page: long title menu runs, the pointer moved every thousand frames so that
// each stretch shows a picture of its own, and seeks over them that put the nearest checkpoint back
// and replay from it; each frame is checked against `brim run --png` of the same input.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const {
  usePage, hook, aimAt, runToEnd, nativeFrame, canvasFrame, differingValues, scratch, BRIM, ARCHIVE,
} = require('./page_harness.js');

const env = usePage();
const START = '1 mouse 160 100';
const EVERY = 4900;  // the page's spacing of checkpoints
const moveAt = (f) => ({ x: 10 + ((f * 7) % 290), y: 10 + ((f * 3) % 170) });

// Plays the title menu to frame `last`, moving the pointer at every thousandth frame; resolves with
// the input script that gives the same run natively (a native run without input stops after a
// minute).
async function playLong(page, last) {
  await page.click('#run-titlemenu');
  return playOn(page, 0, last, [START], moveAt);
}

// Plays on from the frame held at, `first`, to `last`, moving the pointer by `path` at `first` and at
// each thousandth frame after it; resolves with `script` and those moves.
async function playOn(page, first, last, script, path) {
  const moves = [...script];
  for (let f = first; f < last; f = Math.floor(f / 1000) * 1000 + 1000) {
    if (f === 0) continue;
    await hook(page, (n) => window.brimPage.runTo(n), f);
    const { x, y } = path(f);
    await aimAt(page, x, y);
    moves.push(`${f + 1} mouse ${x} ${y}`);
  }
  await hook(page, (n) => window.brimPage.runTo(n), last);
  return moves;
}

async function seekShows(page, to, from, script, why) {
  assert.strictEqual(await hook(page, (f) => window.brimPage.seek(f), to), to, why);
  const state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.frame, state.paused], [to, true], why);
  assert.strictEqual((await hook(page, () => window.brimPage.checkpoints())).restoredFrom, from, `${why}: put back`);
  assert.strictEqual(differingValues(await canvasFrame(page), nativeFrame('titlemenu', to, ARCHIVE, script)), 0,
                     `${why} (frame ${to})`);
}

test('seeks back and forth over a five-minute run start from the nearest checkpoint and show the frame brim draws', async () => {
  const page = await env.openPage();
  const script = await playLong(page, 21000);
  const ring = await hook(page, () => window.brimPage.checkpoints());
  assert.deepStrictEqual(ring.frames, [EVERY, 2 * EVERY, 3 * EVERY, 4 * EVERY]);
  assert.ok(ring.bytes > 0 && ring.bytes <= ring.bound, `${ring.bytes} bytes`);
  const seeks = [
    { to: 19599, from: 14700, why: 'back, just before a checkpoint' },
    { to: 4901, from: 4900, why: 'back, just after the oldest' },
    { to: 20999, from: 19600, why: 'forward, from the newest' },
    { to: 9800, from: 4900, why: 'back to a checkpoint\'s frame, from the one before' },
    { to: 5000, from: 4900, why: 'back near the oldest' },
    { to: 14000, from: 9800, why: 'forward past a checkpoint, from it' },
    { to: 4900, from: 9800, why: 'back to the oldest checkpoint\'s frame: a fresh instance from the start' },
    { to: 100, from: 9800, why: 'back before the oldest checkpoint: a fresh instance from the start' },
    { to: 15000, from: 14700, why: 'forward from the fresh instance, from a checkpoint' },
  ];
  for (const s of seeks) await seekShows(page, s.to, s.from, script, s.why);

  // The inspection after a checkpoint put back is brim inspect's at that frame: the machine, the
  // program's sprite list and the host's requests so far all came back with it.
  await seekShows(page, 19700, 19600, script, 'forward again, from the newest');
  const input = path.join(scratch, 'checkpoints-inspect.input');
  const json = path.join(scratch, 'checkpoints-inspect.json');
  fs.writeFileSync(input, script.join('\n') + '\n');
  const r = spawnSync(BRIM, ['inspect', 'titlemenu', '--archive', ARCHIVE, '--input', input, '--frame', '19700', '--json', json]);
  assert.strictEqual(r.status, 0, String(r.stderr));
  assert.strictEqual(await hook(page, () => window.brimPage.inspect()), fs.readFileSync(json, 'utf8'));
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('after the program has ended a seek back starts a fresh instance from a checkpoint, and the run ends again as it did', async () => {
  const page = await env.openPage();
  const script = await playLong(page, 10500);
  await page.focus('#screen');
  await page.keyboard.down('Escape');
  await hook(page, () => window.brimPage.step(5));
  await page.keyboard.up('Escape');
  const end = await runToEnd(page);
  assert.strictEqual(end.exitCode, 1, 'Esc left the menu');
  const withEsc = [...script, '10501 key esc down', '10506 key esc up'];
  await seekShows(page, 10000, 9800, withEsc, 'back from the end');
  await seekShows(page, 5000, 4900, withEsc, 'back again on the fresh instance');
  assert.strictEqual((await hook(page, () => window.brimPage.state())).running, true);
  // Forward on the input kept: Esc again, at the same frame.
  const last = (await hook(page, () => window.brimPage.timeline())).last;
  await hook(page, (f) => window.brimPage.seek(f), last);
  const again = await hook(page, () => window.brimPage.ended());
  assert.deepStrictEqual([again.exitCode, again.exitFrame], [end.exitCode, end.exitFrame]);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('after a seek back to a checkpoint what the person does next is a new branch, with checkpoints of its own', async () => {
  const page = await env.openPage();
  const script = await playLong(page, 16000);
  await seekShows(page, 12000, 9800, script, 'back');
  const kept = script.filter((line) => Number(line.split(' ')[0]) <= 12000);
  const branch = await playOn(page, 12000, 20000, kept, (f) => moveAt(f + 500));
  const { frames } = await hook(page, () => window.brimPage.checkpoints());
  assert.deepStrictEqual(frames, [EVERY, 2 * EVERY, 3 * EVERY, 4 * EVERY]);
  assert.deepStrictEqual(await hook(page, () => window.brimPage.timeline()), { frame: 20000, last: 20000 });
  for (const [to, from] of [[19999, 19600], [15000, 14700], [12500, 9800], [10000, 9800]]) {
    await seekShows(page, to, from, branch, 'on the new branch');
  }
  assert.notStrictEqual(differingValues(nativeFrame('titlemenu', 15000, ARCHIVE, branch), nativeFrame('titlemenu', 15000, ARCHIVE, script)), 0,
                        'the branches show different frames');
  await page.close();
});

// The ring's bytes after a run are the same in every page that plays the same input.
test('the ring bound at the bytes the checkpoints take keeps them all; a byte less thins them, and seeks stay exact', async () => {
  const first = await env.openPage();
  const script = await playLong(first, 15000);
  const whole = await hook(first, () => window.brimPage.checkpoints());
  assert.deepStrictEqual(whole.frames, [EVERY, 2 * EVERY, 3 * EVERY]);
  await first.close();

  const at = await env.openPage({ query: `?step&ring-bound=${whole.bytes}` });
  await playLong(at, 15000);
  const atBound = await hook(at, () => window.brimPage.checkpoints());
  assert.deepStrictEqual([atBound.frames, atBound.bytes, atBound.bound], [whole.frames, whole.bytes, whole.bytes]);
  await at.close();

  const past = await env.openPage({ query: `?step&ring-bound=${whole.bytes - 1}` });
  await playLong(past, 15000);
  const thinned = await hook(past, () => window.brimPage.checkpoints());
  assert.deepStrictEqual([thinned.frames, thinned.interval], [[EVERY, 3 * EVERY], 2 * EVERY], 'the middle one went');
  assert.ok(thinned.bytes <= whole.bytes - 1);
  await seekShows(past, 14000, 4900, script, 'back over the checkpoint let go');
  await seekShows(past, 14999, 14700, script, 'forward from the newest');
  await past.close();
});

// Played at the display's pace the run holds at every refresh, and takes its checkpoints at those.
test('a run played at the display\'s pace takes checkpoints as it goes, and a seek back starts from one', async () => {
  const page = await env.openPage({ query: '?step&ring-interval=60' });
  await page.click('#run-titlemenu');
  await hook(page, () => window.brimPage.resume());
  await page.waitForFunction(() => window.brimPage.state().frame > 400, { polling: 50 });
  await hook(page, () => window.brimPage.pause());
  const { frames } = await hook(page, () => window.brimPage.checkpoints());
  assert.ok(frames.length >= 3, `checkpoints at ${frames}`);
  assert.ok(frames.every((f, i) => i === 0 ? f >= 60 : f >= frames[i - 1] + 60), `every 60 frames or more: ${frames}`);
  const to = frames[2] + 1;
  await seekShows(page, to, frames[2], [START], 'back, after playing in real time');
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});
