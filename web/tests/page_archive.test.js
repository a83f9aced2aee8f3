// Archives that are not one: the page says what brim says of a file. It refuses a file that holds
// none of the blocks the programs read and keeps the archive it had; it refuses a run on a file that
// fails brim's check for that program with brim's first finding, in its main message, unless played
// anyway, and then says so before the run and at its end; while a program runs it names the archive
// that run reads.
const { test } = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { ARCHIVE, BRIM, usePage, hook, pressAndRunToEnd, scratch } = require('./page_harness.js');

const env = usePage();
const sample = fs.readFileSync(ARCHIVE);

function file(name, bytes) {
  const f = path.join(scratch, name);
  fs.writeFileSync(f, bytes);
  return f;
}

async function choose(page, f) {
  const input = await page.$('#archive-file');
  await input.uploadFile(f);
  await page.waitForFunction((name) => document.getElementById('status').textContent.includes(name), {}, path.basename(f));
}

const text = (page, id) => page.$eval(`#${id}`, (e) => e.textContent);

// What `brim archive check FILE --program PROGRAM` finds, each line without the file's name.
function brimFindings(f, program) {
  const r = spawnSync(BRIM, ['archive', 'check', f, '--program', program], { encoding: 'utf8' });
  return r.status === 0 ? [] : r.stdout.trim().split('\n').map((l) => l.slice(f.length + 2));
}

test('a file that holds none of the blocks the programs read is refused, and the archive in use stays', async () => {
  const page = await env.openPage();
  for (const [name, size] of [['empty.bin', 0], ['tiny.bin', 4096]]) {
    await choose(page, file(name, sample.subarray(0, size)));
    const words = `${name} is not an archive of these programs (${name}: ${size} bytes: 33 blocks the programs ` +
                  'read lie past its end). It is not loaded: the programs go on with sample archive.';
    assert.strictEqual(await text(page, 'message-text'), words, 'said in the main message');
    assert.strictEqual(await page.$eval('#message', (e) => e.hidden), false);
    assert.strictEqual(await text(page, 'status'), words);
    assert.strictEqual(await text(page, 'archive-name'), 'sample archive');
  }
  await page.click('#run-animscene');
  assert.strictEqual((await hook(page, () => window.brimPage.state())).archive, 'sample archive');
  await page.close();
});

test('a run on a file that fails brim\'s check is refused with brim\'s first finding, and Play anyway runs it', async () => {
  // Random bytes of the sample's own size hold every block, none of them readable.
  const cases = [
    { name: 'three-mb.bin', bytes: sample.subarray(0, 3_000_000), program: 'titlemenu', missing: 6 },
    { name: 'three-mb.bin', bytes: sample.subarray(0, 3_000_000), program: 'animscene', missing: 0 },
    { name: 'random.bin', bytes: crypto.randomBytes(5_000_000), program: 'titlemenu', missing: 5 },
    { name: 'random-whole.bin', bytes: crypto.randomBytes(sample.length), program: 'titlemenu', missing: 0 },
    { name: 'random-whole.bin', bytes: crypto.randomBytes(sample.length), program: 'animscene', missing: 0 },
  ];
  for (const c of cases) {
    const f = file(c.name, c.bytes);
    const findings = brimFindings(f, c.program);
    const what = `${c.name}, ${c.program}`;
    assert.strictEqual(findings.length > 0, c.name !== 'three-mb.bin' || c.program === 'titlemenu', what);
    const page = await env.openPage();
    await choose(page, f);
    assert.strictEqual(await text(page, 'archive-name'), c.name);
    await page.click(`#run-${c.program}`);
    const line = c.missing ? `${c.name}: ${c.bytes.length} bytes: ${c.missing} blocks ${c.program} reads lie past its end` : null;
    let note = '';
    if (findings.length) {
      assert.strictEqual((await hook(page, () => window.brimPage.state())).running, false, `${what}: refused`);
      const more = findings.length > 1 ? `, and ${findings.length - 1} more` : '';
      const words = `${c.name} does not hold what ${c.program} needs: ${findings[0]}${more}. ` +
                    `${c.program} is not run on it; Play anyway runs it all the same.`;
      assert.strictEqual(await text(page, 'message-text'), words, `${what}: in the main message`);
      assert.strictEqual(await text(page, 'status'), words);
      await page.click('#message-action');
      note = `played anyway: ${line ?? findings[0]}`;
    }
    const state = await hook(page, () => window.brimPage.state());
    assert.deepStrictEqual([state.running, state.archive], [true, c.name], what);
    assert.strictEqual(await page.$eval('#message', (e) => e.hidden), true, 'a run clears the message');
    assert.strictEqual(await text(page, 'status'), `${c.program} · paused · ${c.name}${note ? ` (${note})` : ''}`);
    // To the end (Esc for the menu).
    await pressAndRunToEnd(page, 'Escape', 100);
    const detail = await text(page, 'ended-detail');
    if (note) assert.ok(detail.endsWith(`; ${note})`), detail);
    else assert.match(detail, /^\(exit code \d+ at frame \d+\)$/);
    assert.ok((await text(page, 'status')).includes(detail), 'the end goes to the status too');
    await page.close();
  }
});

test('a run is refused on a file that holds none of the blocks that program reads', async () => {
  // Only the scene's music.
  const music = file('music-only.bin', sample.subarray(0, 0x15fd11 + 3589));
  const page = await env.openPage();
  await choose(page, music);
  await page.click('#run-titlemenu');
  assert.strictEqual((await hook(page, () => window.brimPage.state())).running, false);
  const refused = /^music-only\.bin holds none of the blocks titlemenu reads \(.*29 blocks titlemenu reads lie past its end\): choose another archive\.$/;
  assert.match(await text(page, 'message-text'), refused);
  assert.match(await text(page, 'status'), refused);
  await page.click('#run-animscene');  // it has the scene's music: refused by the check, not for holding none
  assert.match(await text(page, 'message-text'), /^music-only\.bin does not hold what animscene needs: /);
  await page.click('#message-action');
  const state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.running, state.archive], [true, 'music-only.bin']);
  assert.strictEqual(await page.$eval('#message', (e) => e.hidden), true, 'a run clears the message');
  assert.match(await text(page, 'status'), /played anyway: .*3 blocks animscene reads lie past its end/);
  await page.close();
});

test('while a program runs the status names the archive that run reads, not one chosen since', async () => {
  const page = await env.openPage();
  await page.click('#run-animscene');
  await hook(page, () => window.brimPage.runTo(50));
  await choose(page, file('next.bin', sample));
  assert.strictEqual(await text(page, 'status'), 'next.bin is loaded for the next run; animscene goes on with sample archive.');
  await hook(page, () => window.brimPage.resume());
  await hook(page, () => window.brimPage.pause());
  assert.strictEqual(await text(page, 'status'), 'animscene · paused · sample archive');
  assert.strictEqual((await hook(page, () => window.brimPage.state())).archive, 'sample archive');
  await page.click('#run-animscene');  // a new run, on the new archive
  assert.strictEqual(await text(page, 'status'), 'animscene · paused · next.bin');
  await page.close();
});
