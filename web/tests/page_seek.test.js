// Seeking and the inspector in the page: a seek back runs the program again from its start on the
// input the page kept, a seek forward goes on on it, and what the person does after a seek back is
// a new branch; each frame is checked against `brim run --png` of the same input, and
// brimPage.inspect() against `brim inspect --json` at the same frame.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const {
  usePage, hook, aimAt, nativeFrame, canvasFrame, differingValues, shot, scratch, BRIM, ARCHIVE, BUTTON_0, TIP,
  MENU_BUTTON_STEP, MENU_ACTIVE_FRAME,
} = require('./page_harness.js');

const env = usePage();

// Menu button 1 ("Anleitung") clicked: pointer there at F + 1, pressed at F + 4, let go at F + 8
// (F = MENU_ACTIVE_FRAME), as a script says it and as the page's mouse does it while held. The
// page's pointer starts in the middle of the screen, which the host's answers show.
const A = { x: BUTTON_0.x + MENU_BUTTON_STEP - TIP.dx, y: BUTTON_0.y - TIP.dy };
const F = MENU_ACTIVE_FRAME;
const START = '1 mouse 160 100';
const CLICK = [START, `${F + 1} mouse ${A.x} ${A.y}`, `${F + 4} mouse ${A.x} ${A.y} left`, `${F + 8} mouse ${A.x} ${A.y}`];
const LAST = F + 160;  // "Anleitung" stands open by then

async function clickAnleitung(page) {
  await page.click('#run-titlemenu');
  await hook(page, (f) => window.brimPage.runTo(f), F);
  await aimAt(page, A.x, A.y);
  await hook(page, () => window.brimPage.step(3));
  await page.mouse.down();
  await hook(page, () => window.brimPage.step(4));
  await page.mouse.up();
  await hook(page, (f) => window.brimPage.runTo(f), LAST);
}

async function assertShows(page, frame, script, what) {
  const state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.frame, state.paused], [frame, true], what);
  assert.strictEqual(differingValues(await canvasFrame(page), nativeFrame('titlemenu', frame, ARCHIVE, script)), 0, what);
}

test('a seek back and forth shows each frame as brim run --png draws it on the same input', async () => {
  const page = await env.openPage();
  await clickAnleitung(page);
  assert.notStrictEqual(differingValues(nativeFrame('titlemenu', LAST, ARCHIVE, CLICK), nativeFrame('titlemenu', LAST)), 0,
                        'the click opened a screen the menu alone does not show');
  const seeks = [
    { to: 700, why: 'back, "Anleitung" opening' },
    { to: 300, why: 'back, in the intro' },
    { to: F + 2, why: 'back, the pointer moved, not yet pressed' },
    { to: LAST, why: 'forward, on the input kept' },
    { to: F + 5, why: 'back, the button held' },
    { to: F + 5, why: 'the same frame again' },
    { to: 0, why: 'back to the first frame' },
  ];
  for (const s of seeks) {
    assert.strictEqual(await hook(page, (f) => window.brimPage.seek(f), s.to), s.to, s.why);
    await assertShows(page, s.to, CLICK, `${s.why} (frame ${s.to})`);
  }
  // No further than the frames played.
  assert.strictEqual(await hook(page, () => window.brimPage.seek(100000)), LAST);
  assert.deepStrictEqual(await hook(page, () => window.brimPage.timeline()), { frame: LAST, last: LAST });
  assert.strictEqual(await hook(page, () => window.brimPage.seek(-5)), 0);

  // The timeline's buttons: one frame back, one forward on the kept input, the slider anywhere.
  await hook(page, (f) => window.brimPage.seek(f), 650);
  await page.click('#step-back');
  await page.waitForFunction(() => window.brimPage.state().frame === 649);
  await assertShows(page, 649, CLICK, 'one frame back');
  await page.click('#step-forward');
  await page.click('#step-forward');
  await page.waitForFunction(() => window.brimPage.state().frame === 651);
  await assertShows(page, 651, CLICK, 'two frames forward on the input kept');
  await page.$eval('#timeline', (e) => {
    e.value = '720';
    e.dispatchEvent(new Event('input'));
  });
  await page.waitForFunction(() => window.brimPage.state().frame === 720);
  await assertShows(page, 720, CLICK, 'the slider dragged');
  assert.strictEqual(await page.$eval('#timeline', (e) => [e.value, e.max].join(' ')), `720 ${LAST}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a seek is silent: the music of the frames it runs through is not played, that of the frames after it is', async () => {
  const page = await env.openPage();
  await page.click('#run-animscene');  // a click: the sound starts
  await hook(page, () => window.brimPage.runTo(300));
  const received = async () => (await hook(page, () => window.brimPage.audio())).receivedSeconds;
  const before = await received();
  assert.ok(before > 3, `the scene's music was handed over: ${before} s`);
  await hook(page, () => window.brimPage.seek(100));
  await hook(page, () => window.brimPage.seek(250));
  assert.strictEqual(await received(), before, 'no music from a seek back or forward');
  await hook(page, () => window.brimPage.step(70));
  const after = await received();
  assert.ok(after - before > 0.9 && after - before < 1.1, `one second played on after the seek: ${after - before} s`);
  await page.close();
});

test('after a seek back, what the person does next is a new branch, and the old one is let go', async () => {
  const page = await env.openPage();
  await clickAnleitung(page);
  await hook(page, (f) => window.brimPage.seek(f), F + 2);
  const B = { x: 40, y: 60 };  // the pointer goes elsewhere before the press
  await aimAt(page, B.x, B.y);
  await hook(page, (f) => window.brimPage.runTo(f), LAST);
  const branch = [START, CLICK[1], `${F + 3} mouse ${B.x} ${B.y}`];
  await assertShows(page, LAST, branch, 'the new branch: no click on the button');
  assert.notStrictEqual(differingValues(await canvasFrame(page), nativeFrame('titlemenu', LAST, ARCHIVE, CLICK)), 0);
  // The old branch's frames are gone; seeks go over the new one.
  await hook(page, (f) => window.brimPage.seek(f), 700);
  await assertShows(page, 700, branch, 'back in the new branch');
  // Stepping on after a seek with no input of the person's follows the branch kept.
  await hook(page, () => window.brimPage.seek(600));
  await page.click('#step-forward');
  await page.waitForFunction(() => window.brimPage.state().frame === 601);
  assert.deepStrictEqual(await hook(page, () => window.brimPage.timeline()), { frame: 601, last: LAST });
  // Resume plays on from the frame shown: the branch is cut there.
  await hook(page, () => window.brimPage.resume());
  await page.waitForFunction(() => window.brimPage.state().frame > 610);
  await hook(page, () => window.brimPage.pause());
  const { frame, last } = await hook(page, () => window.brimPage.timeline());
  assert.ok(last < LAST && last >= frame, `the branch played on from 601: ${frame} of ${last}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

function nativeInspection(program, frame, script) {
  const json = path.join(scratch, `${program}-${frame}.json`);
  const args = ['inspect', program, '--archive', ARCHIVE, '--frame', String(frame), '--json', json];
  if (script) {
    const input = path.join(scratch, `${program}-${frame}-inspect.input`);
    fs.writeFileSync(input, script.join('\n') + '\n');
    args.push('--input', input);
  }
  const r = spawnSync(BRIM, args, { encoding: 'utf8' });
  assert.strictEqual(r.status, 0, r.stderr);
  return fs.readFileSync(json, 'utf8');
}

test('brimPage.inspect() is what brim inspect --json writes at that frame, after a step and after a seek', async () => {
  const page = await env.openPage();
  await clickAnleitung(page);
  const cases = [
    { to: LAST, how: 'held where the run went' },
    { to: F + 5, how: 'after a seek back, the button held' },
    { to: 640, how: 'after a seek forward' },
  ];
  for (const c of cases) {
    await hook(page, (f) => window.brimPage.seek(f), c.to);
    const text = await hook(page, () => window.brimPage.inspect());
    assert.strictEqual(text, nativeInspection('titlemenu', c.to, CLICK), `titlemenu at ${c.to}, ${c.how}`);
  }
  const json = JSON.parse(await hook(page, () => window.brimPage.inspect()));
  assert.ok(json.sprites.objects.length > 0 && json.requests.length > 0, 'the menu has sprites and requests to show');
  assert.strictEqual(json.opl_voices, null, 'the title menu plays no music');
  await page.close();

  // The scene keeps no sprite list.
  const scene = await env.openPage();
  await scene.click('#run-animscene');
  await hook(scene, () => window.brimPage.runTo(200));
  for (const to of [200, 150]) {
    await hook(scene, (f) => window.brimPage.seek(f), to);
    assert.strictEqual(await hook(scene, () => window.brimPage.inspect()), nativeInspection('animscene', to, [START]),
                       `animscene at ${to}`);
  }
  const sceneJson = JSON.parse(await hook(scene, () => window.brimPage.inspect()));
  assert.strictEqual(sceneJson.sprites, null);
  assert.ok(sceneJson.opl_voices.length > 0, 'the scene\'s music sounds');
  await scene.close();
});

test('the Inspect panel shows the inspection of the frame held at, and asks for a pause while the run plays', async () => {
  const page = await env.openPage();
  await clickAnleitung(page);
  await hook(page, (f) => window.brimPage.seek(f), 640);
  await page.click('#inspect');
  const panel = await page.evaluate(() => ({
    shown: !document.getElementById('inspector').hidden,
    summary: document.getElementById('inspect-summary').textContent,
    sheet: [document.getElementById('inspect-sheet').width, document.getElementById('inspect-sheet').height],
    marker: document.querySelector('#inspect-requests .marker')?.textContent,
  }));
  assert.strictEqual(panel.shown, true);
  assert.match(panel.summary, /^titlemenu · end of frame 640 · start address 0x[0-9a-f]{4} · row offset 41 · /);
  assert.match(panel.marker, /frame 640/);
  // The panel's sheet is brim inspect's: the same size as its --png.
  const png = path.join(scratch, 'sheet.png');
  const input = path.join(scratch, 'sheet.input');
  fs.writeFileSync(input, CLICK.join('\n') + '\n');
  const r = spawnSync(BRIM, ['inspect', 'titlemenu', '--archive', ARCHIVE, '--frame', '640', '--png', png, '--input', input]);
  assert.strictEqual(r.status, 0);
  const { PNG } = require('pngjs');
  const sheet = PNG.sync.read(fs.readFileSync(png));
  assert.deepStrictEqual(panel.sheet, [sheet.width, sheet.height]);
  const pixels = await page.$eval('#inspect-sheet', (c) => Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data));
  assert.strictEqual(differingValues(Buffer.from(pixels), sheet.data, sheet.width * sheet.height * 4), 0, 'the sheet brim draws');
  await shot(page, 'inspect-panel.png');
  await hook(page, () => window.brimPage.resume());
  await page.waitForFunction(() => window.brimPage.state().frame > 700);
  assert.match(await page.$eval('#inspect-summary', (e) => e.textContent), /^Pause to inspect/);
  await page.close();
});
