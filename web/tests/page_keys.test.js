// The keyboard and the focus: keys reach the program only while its screen has focus, Tab always
// moves on, the browser keeps its own keys, every control is a button Tab reaches, and F or the
// Fullscreen button put the screen area in fullscreen.
const { test } = require('node:test');
const assert = require('node:assert');
const { usePage, hook, runToEnd, nativeScriptRun } = require('./page_harness.js');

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
