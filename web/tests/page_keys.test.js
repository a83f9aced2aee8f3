// The keyboard and the focus: keys reach the program only while its screen has focus, Tab always
// moves on, the browser keeps its own keys, every control is a button Tab reaches, F or the
// Fullscreen button put the screen area in fullscreen, and the keyboard pointer (P) lets the arrows
// and Space be the mouse.
const { test } = require('node:test');
const assert = require('node:assert');
const {
  ARCHIVE, TIP, BUTTON_0, MENU_BUTTON_STEP, MENU_ACTIVE_FRAME, usePage, hook, runToEnd, nativeScriptRun, nativeFrame,
  canvasFrame, differingValues, shot,
} = require('./page_harness.js');

const env = usePage();

const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

// The ids Tab visits from the start of the page, until it comes round again.
async function tabOrder(page, count) {
  await page.evaluate(() => document.activeElement?.blur());
  const ids = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press('Tab');
    ids.push(await focused(page));
  }
  return ids;
}

test('every control is a button in the Tab order, Load archive… included, and a run gives the screen focus', async () => {
  const page = await env.openPage();
  const order = await tabOrder(page, 6);
  assert.deepStrictEqual(order.slice(0, 5), ['run-titlemenu', 'run-animscene', 'archive-load', 'pointer-keys', 'mute']);
  assert.strictEqual(await page.$eval('#archive-load', (e) => e.tagName), 'BUTTON');

  await page.click('#run-titlemenu');
  assert.strictEqual(await focused(page), 'screen');
  const ring = await page.$eval('#screen', (e) => getComputedStyle(e).outlineStyle);
  assert.notStrictEqual(ring, 'none', 'the screen shows that it has focus');
  // On from the screen, and back.
  await page.keyboard.press('Tab');
  assert.strictEqual(await focused(page), 'pause');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.strictEqual(await focused(page), 'screen');
  await page.close();
});

test('with focus on a button, Enter and Space are the button\'s and the program never sees them', async () => {
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await hook(page, () => window.brimPage.runTo(441));
  await page.focus('#mute');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.$eval('#mute', (e) => e.getAttribute('aria-pressed')), 'true');
  await page.keyboard.press('Space');
  assert.strictEqual(await page.$eval('#mute', (e) => e.getAttribute('aria-pressed')), 'false');
  await hook(page, () => window.brimPage.step(200));
  assert.strictEqual((await hook(page, () => window.brimPage.state())).exitCode, null, 'the menu did not take Enter');

  // Back on the screen, Enter is the program's again.
  const at = (await hook(page, () => window.brimPage.state())).frame;
  await page.focus('#screen');
  await page.keyboard.down('Enter');
  const end = await runToEnd(page);
  const native = nativeScriptRun('titlemenu', [`${at + 1} key enter down`]);
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [0, native.frame]);
  await page.close();
});

test('on the screen the program\'s keys are taken from the browser, and its own keys are left to it', async () => {
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => {
      window.prevented[(e.ctrlKey ? 'Control+' : '') + e.code] = e.defaultPrevented;
    });
  });
  for (const key of ['Enter', 'Space', 'F1', 'F10', 'ArrowUp', 'Escape', 'F5', 'F11', 'F12']) {
    await page.focus('#screen');
    await page.keyboard.press(key === 'Space' ? ' ' : key);
  }
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyR');
  await page.keyboard.up('Control');
  await page.keyboard.press('Tab');
  const prevented = await page.evaluate(() => window.prevented);
  assert.deepStrictEqual(prevented, {
    Enter: true, Space: true, F1: true, F10: true, ArrowUp: true, Escape: true,
    F5: false, F11: false, F12: false, 'Control+ControlLeft': true, 'Control+KeyR': false, Tab: false,
  });
  await page.close();
});

test('the Fullscreen button and F on the screen ask for the screen area in fullscreen', async () => {
  const page = await env.openPage({
    before: (p) => p.evaluateOnNewDocument(() => {
      window.fullscreenAsked = [];
      const ask = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (options) {
        window.fullscreenAsked.push(this.id);
        return ask.call(this, options);
      };
    }),
  });
  await page.click('#run-animscene');
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.focus('#screen');
  await page.keyboard.press('KeyF');  // and out again
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.keyboard.press('KeyF');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  assert.deepStrictEqual(await page.evaluate(() => window.fullscreenAsked), ['screen-area', 'screen-area']);
  // In fullscreen the frame stays 4:3, a whole number of pixels per column, the pointer hidden.
  await page.waitForFunction(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return r.width > 0 && Math.abs(r.height * 4 - r.width * 3) < 0.5 && (r.width * devicePixelRatio) % 320 === 0;
  });
  assert.strictEqual(await page.$eval('#screen', (e) => getComputedStyle(e).cursor), 'none');
  await page.close();
});

// Moves the keyboard pointer to `target` with the arrows, as a person would: an arrow held while
// the pointer is far (it moves at most 6 pixels a frame), then single presses, one pixel each.
// Resolves with the pointer.
async function arrowTo(page, target) {
  const pointer = async () => (await hook(page, () => window.brimPage.state())).pointer;
  for (const [axis, less, more] of [['x', 'ArrowLeft', 'ArrowRight'], ['y', 'ArrowUp', 'ArrowDown']]) {
    let left = target[axis] - (await pointer())[axis];
    const key = left < 0 ? less : more;
    if (Math.abs(left) > 6) {
      await page.keyboard.down(key);
      for (let frames = 0; Math.abs(left) > 6; ++frames) {
        assert.ok(frames < 200, `the pointer does not move: ${JSON.stringify(await pointer())}`);
        await hook(page, () => window.brimPage.step(1));
        left = target[axis] - (await pointer())[axis];
      }
      await page.keyboard.up(key);
    }
    for (; left !== 0; left -= Math.sign(left)) {
      await page.keyboard.press(key);
      await hook(page, () => window.brimPage.step(1));
    }
  }
  return pointer();
}

// Turns the keyboard pointer on with P, unless the page remembers it on from an earlier test.
async function keyboardPointerOn(page) {
  if (!(await hook(page, () => window.brimPage.state())).keyboardPointer) await page.keyboard.press('KeyP');
  assert.strictEqual((await hook(page, () => window.brimPage.state())).keyboardPointer, true);
}

test('the keyboard pointer is off until F8, P or its control turns it on; off, the arrows are the program\'s', async () => {
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await hook(page, () => window.brimPage.runTo(100));
  const start = (await hook(page, () => window.brimPage.state())).pointer;
  await page.keyboard.down('ArrowRight');
  await hook(page, () => window.brimPage.step(20));
  await page.keyboard.up('ArrowRight');
  let state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.keyboardPointer, state.pointer], [false, start], 'off: the pointer stays');
  assert.strictEqual(await page.$eval('#pointer-keys', (e) => e.getAttribute('aria-pressed')), 'false');

  for (const [how, on] of [['KeyP', true], ['KeyP', false], ['F8', true], ['F8', false], ['control', true],
                           ['control', false]]) {
    if (how === 'control') await page.click('#pointer-keys');
    else await page.keyboard.press(how);
    state = await hook(page, () => window.brimPage.state());
    assert.strictEqual(state.keyboardPointer, on, `${how} turns it ${on ? 'on' : 'off'}`);
    assert.strictEqual(await page.$eval('#pointer-keys', (e) => e.getAttribute('aria-pressed')), String(on));
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys go on to the program');
  }
  await page.close();
});

// Both information screens from the keyboard alone, each against the native run with the mouse at
// the same place, pressed and let go at the same frames.
test('with the keyboard pointer on, the arrows and Space open each information screen; Esc and Enter stay the program\'s', async () => {
  // Space held for 4 frames, or tapped between two frames (the host keeps such a click).
  const screens = [
    { name: 'Anleitung', button: 1, held: 4 },
    { name: 'Mitwirkende', button: 2, held: 0 },
  ];
  for (const c of screens) {
    const page = await env.openPage();
    await page.click('#run-titlemenu');
    await keyboardPointerOn(page);
    await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME);
    const target = { x: BUTTON_0.x + c.button * MENU_BUTTON_STEP - TIP.dx, y: BUTTON_0.y - TIP.dy };
    assert.deepStrictEqual(await arrowTo(page, target), { ...target, buttons: 0 }, c.name);
    const press = (await hook(page, () => window.brimPage.state())).frame;
    await page.keyboard.down('Space');
    assert.strictEqual((await hook(page, () => window.brimPage.state())).pointer.buttons, 1, 'Space holds the left button');
    await hook(page, (n) => window.brimPage.step(n), c.held);
    await page.keyboard.up('Space');
    const shown = press + 160;
    await hook(page, (f) => window.brimPage.runTo(f), shown);
    await shot(page, `keyboard-pointer-${c.name}.png`);
    const at = `${target.x} ${target.y}`;
    const opened = nativeFrame('titlemenu', shown, ARCHIVE,
                               [`${press} mouse ${at}`, `${press + 1} mouse ${at} left`, `${press + 1 + c.held} mouse ${at}`]);
    assert.strictEqual(differingValues(await canvasFrame(page), opened), 0, `${c.name} is open`);
    await page.close();
  }

  // Enter still chooses, at the frame a script with that key gives.
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await keyboardPointerOn(page);
  await hook(page, () => window.brimPage.runTo(441));
  await page.keyboard.down('Enter');
  const end = await runToEnd(page);
  assert.deepStrictEqual([end.keyboardPointer, end.exitCode, end.exitFrame],
                         [true, 0, nativeScriptRun('titlemenu', ['442 key enter down']).frame]);
  await page.close();
});

// The window's rule, frame by frame: a press moves one pixel however short, an arrow held moves on
// after 16 frames at one pixel a frame, one more each 6 frames, at most 6; two presses in one frame
// move two.
test('the keyboard pointer moves as brim\'s window moves it, frame by frame', async () => {
  const page = await env.openPage();
  await page.click('#run-titlemenu');
  await keyboardPointerOn(page);
  await hook(page, () => window.brimPage.runTo(100));
  const x = async () => (await hook(page, () => window.brimPage.state())).pointer.x;
  const start = await x();
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await hook(page, () => window.brimPage.step(1));
  assert.strictEqual(await x(), start + 2, 'two presses in a frame');
  await page.keyboard.down('ArrowRight');
  const moves = [];
  for (let frame = 0; frame < 52; ++frame) {  // to top speed, short of the right edge
    const before = await x();
    await hook(page, () => window.brimPage.step(1));
    moves.push((await x()) - before);
  }
  await page.keyboard.up('ArrowRight');
  const expected = Array.from({ length: 52 }, (_, f) => (f === 0 ? 1 : f < 16 ? 0 : Math.min(1 + Math.floor((f - 16) / 6), 6)));
  assert.deepStrictEqual(moves, expected);
  await page.close();
});
