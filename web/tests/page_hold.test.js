// ◀ and ▶ held, by the mouse, a finger or the page's keys (comma, full stop): a frame at once, then
// on through the run, the canvas showing each frame reached, silent, to the first frame or to the
// end of the branch played; let go, cancelled, the page hidden, it stops and the run stays held.
// Each frame it stops at is checked against `brim run --png` of the same input.
const { test } = require('node:test');
const assert = require('node:assert');
const { usePage, hook, nativeFrame, canvasFrame, differingValues, refreshes, ARCHIVE } = require('./page_harness.js');

const env = usePage();

// The page's pointer starts in the middle of the screen, which the host's answers show.
const START = ['1 mouse 160 100'];
const MAX_STRIDE = 16;  // timeline_hold.js: the most frames one step of a hold goes
const PHONE = { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const holdState = (page) => hook(page, () => window.brimPage.hold());

// Resolves with hold() once the hold is over and its last seek has landed.
async function settled(page) {
  await page.waitForFunction(() => {
    const h = window.brimPage.hold();
    return h.direction === 0 && !h.busy;
  });
  return holdState(page);
}

// Waits until the hold has shown a frame past `frame` (below it going back, above it going forward).
function passed(page, frame, direction) {
  return page.waitForFunction((f, d) => {
    const shown = window.brimPage.state().frame;
    return d < 0 ? shown < f : shown > f;
  }, {}, frame, direction);
}

async function centre(page, id) {
  const r = await page.$eval(`#${id}`, (e) => e.getBoundingClientRect().toJSON());
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

// The frames a hold reached from `from`: the first one frame on, then on the same way, a few at a
// time, to where the page stands, which is the frame brim draws there, held.
async function assertHeldPath(page, program, from, direction, reached, what) {
  assert.ok(reached.length > 2, `${what}: it went on past the first frame: ${reached}`);
  assert.strictEqual(reached[0], from + direction, `${what}: one frame at once`);
  for (let i = 1; i < reached.length; ++i) {
    const d = (reached[i] - reached[i - 1]) * direction;
    assert.ok(d >= 1 && d <= MAX_STRIDE, `${what}: ${reached[i - 1]} to ${reached[i]}`);
  }
  const state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.frame, state.paused], [reached.at(-1), true], what);
  assert.strictEqual(differingValues(await canvasFrame(page), nativeFrame(program, state.frame, ARCHIVE, START)), 0,
                     `${what}: frame ${state.frame} as brim draws it`);
  assert.strictEqual(await page.$eval('#pause', (e) => e.textContent), 'Resume', what);
  return state.frame;
}

test('◀ held with the mouse goes back, silent, stops where it is let go, and at the first frame', async () => {
  const page = await env.openPage();
  await page.click('#run-animscene');  // a click: the sound starts
  assert.strictEqual(await hook(page, () => window.brimPage.runTo(450)), 450, 'the scene plays to frame 450');
  const received = async () => (await hook(page, () => window.brimPage.audio())).receivedSeconds;
  const before = await received();
  assert.ok(before > 5, `the scene's music was handed over: ${before} s`);

  const back = await centre(page, 'step-back');
  await page.mouse.move(back.x, back.y);
  await page.mouse.down();
  await passed(page, 350, -1);
  // Slid off the button, the mouse still holds it, until it is let go there.
  await page.mouse.move(back.x, back.y - 400);
  assert.strictEqual((await holdState(page)).direction, -1, 'still held off the button');
  await page.mouse.up();
  await page.mouse.move(back.x, back.y);
  const let_go = await settled(page);
  const stood = await assertHeldPath(page, 'animscene', 450, -1, let_go.reached, 'let go');
  assert.ok(stood > 0, 'let go before the first frame');
  await refreshes(page, 20);
  assert.strictEqual((await hook(page, () => window.brimPage.state())).frame, stood, 'it stays where it was let go');
  assert.strictEqual(await received(), before, 'no music while going back');

  // Held on: it stops at the first frame by itself, the button still down.
  await page.mouse.down();
  await page.waitForFunction(() => window.brimPage.hold().direction === 0);
  const at_start = await settled(page);
  assert.strictEqual(await assertHeldPath(page, 'animscene', stood, -1, at_start.reached, 'held to the start'), 0);
  await page.mouse.up();
  assert.strictEqual(await received(), before, 'no music while going back');

  // The run stays held, and plays on from there with Resume, as a new branch, with its music.
  await hook(page, () => window.brimPage.resume());
  await page.waitForFunction(() => window.brimPage.state().frame > 20);
  await hook(page, () => window.brimPage.pause());
  assert.ok(await received() > before, 'the music of the frames played on');
  const { frame, last } = await hook(page, () => window.brimPage.timeline());
  assert.ok(last < 450 && last >= frame, `a new branch from the first frame: ${frame} of ${last}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('▶ held by a finger goes on along the frames played, off the button too, and stops at their end', async () => {
  const page = await env.openPage({ viewport: PHONE });
  await page.$eval('#run-titlemenu', (e) => e.click());
  await hook(page, () => window.brimPage.runTo(700));
  await hook(page, () => window.brimPage.seek(400));
  const forward = await centre(page, 'step-forward');
  await page.touchscreen.touchStart(forward.x, forward.y);
  await passed(page, 450, 1);
  // The finger slides off the button: the button keeps it.
  await page.touchscreen.touchMove(forward.x, forward.y - 300);
  assert.strictEqual((await holdState(page)).direction, 1, 'still held off the button');
  await page.waitForFunction(() => window.brimPage.hold().direction === 0);
  const held = await settled(page);
  assert.strictEqual(await assertHeldPath(page, 'titlemenu', 400, 1, held.reached, 'held to the end'), 700);
  assert.deepStrictEqual(await hook(page, () => window.brimPage.timeline()), { frame: 700, last: 700 },
                         'the branch played is kept whole');
  await page.touchscreen.touchEnd();

  // ◀ held by the finger, let go.
  const back = await centre(page, 'step-back');
  await page.touchscreen.touchStart(back.x, back.y);
  await passed(page, 650, -1);
  await page.touchscreen.touchEnd();
  const let_go = await settled(page);
  assert.ok((await assertHeldPath(page, 'titlemenu', 700, -1, let_go.reached, 'a finger let go')) > 0);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a touch cancelled, the page hidden or the window left stops a hold where it is', async () => {
  const page = await env.openPage({ viewport: PHONE });
  await page.$eval('#run-titlemenu', (e) => e.click());
  await hook(page, () => window.brimPage.runTo(1500));
  const cdp = await page.createCDPSession();
  const back = await centre(page, 'step-back');
  const ways = [
    ['the touch cancelled', () => cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] })],
    ['the page hidden', () => page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.hidden;
    })],
    ['the window left', () => page.evaluate(() => window.dispatchEvent(new Event('blur')))],
  ];
  let from = 1500;
  for (const [what, end] of ways) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: back.x, y: back.y }] });
    await passed(page, from - 40, -1);
    await end();
    const stopped = await settled(page);
    const frame = await assertHeldPath(page, 'titlemenu', from, -1, stopped.reached, what);
    assert.ok(frame > 0, what);
    await refreshes(page, 20);
    assert.strictEqual((await hook(page, () => window.brimPage.state())).frame, frame, `${what}: it stays there`);
    if (what !== 'the touch cancelled') await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    from = frame;
  }
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('comma and full stop held do the same on the keyboard, and never reach the program', async () => {
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await hook(page, () => window.brimPage.runTo(800));
  await page.focus('#screen');
  const cases = [
    { key: ',', from: 800, direction: -1, until: 700, letGo: true },
    { key: '.', direction: 1, until: 0, letGo: false, to: 800 },     // to the end of the frames played
    { key: ',', direction: -1, until: 700, letGo: true },
    { key: ',', direction: -1, until: 0, letGo: false, to: 0 },      // to the first frame
  ];
  let from = 800;
  for (const c of cases) {
    const what = `${c.key} held from ${from}`;
    await page.keyboard.down(c.key);
    if (c.letGo) {
      await passed(page, c.until, c.direction);
      await page.keyboard.up(c.key);
    } else {
      await page.waitForFunction(() => window.brimPage.hold().direction === 0);
    }
    const held = await settled(page);
    const frame = await assertHeldPath(page, 'titlemenu', from, c.direction, held.reached, what);
    if (c.to !== undefined) assert.strictEqual(frame, c.to, what);
    if (!c.letGo) await page.keyboard.up(c.key);
    from = frame;
  }
  // A tap is one frame; then the run plays on live: neither key was handed to the machine, while
  // Enter, the program's, is.
  await hook(page, () => window.brimPage.seek(300));
  await page.keyboard.press('.');
  await settled(page);
  await page.keyboard.press(',');
  await settled(page);
  assert.strictEqual((await hook(page, () => window.brimPage.state())).frame, 300);
  await hook(page, () => window.brimPage.step(5));
  assert.deepStrictEqual(await hook(page, () => window.brimPage.keysTaken()), [], 'no key taken by the machine');
  await page.keyboard.press('Enter');
  await hook(page, () => window.brimPage.step(2));
  const taken = await hook(page, () => window.brimPage.keysTaken());
  assert.deepStrictEqual(taken.map(([, codes]) => codes), [[28 | 0x100], [28]], 'Enter was');
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});
