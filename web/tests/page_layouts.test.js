// The page on phones and desktops: on a phone nothing is wider than the screen, the header leaves
// the picture the room (landscape uses the height) and Esc and Enter are keys beside the picture
// that a finger holds; screenshots of each layout go to build/web-tree/shots/.
const { test } = require('node:test');
const assert = require('node:assert');
const { usePage, hook, runToEnd, pressAndRunToEnd, nativeScriptRun, shot, MENU_ACTIVE_FRAME } = require('./page_harness.js');

const env = usePage();

const PHONE = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LAYOUTS = [
  { name: 'phone-portrait', viewport: { width: 375, height: 667, ...PHONE }, touch: true },
  { name: 'phone-landscape', viewport: { width: 667, height: 375, ...PHONE }, touch: true },
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, touch: false },
  { name: 'desktop-1920x1080', viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 }, touch: false },
];

// What lies where: the screen, the touch keys, the header, and anything reaching past the right edge.
function measure(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const e = document.getElementById(id);
      return e.hidden || !e.offsetParent ? null : e.getBoundingClientRect().toJSON();
    };
    const wide = [...document.body.querySelectorAll('*')]
      .filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5)
      .map((e) => e.id || e.tagName);
    return {
      width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
      header: document.querySelector('header').getBoundingClientRect().height,
      screen: box('screen'), esc: box('touch-esc'), enter: box('touch-enter'), ended: box('ended'), wide,
    };
  });
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('phones and desktops: the picture gets the room, nothing is wider than the screen, touch keys on phones', async () => {
  for (const l of LAYOUTS) {
    const page = await env.openPage({ viewport: l.viewport });
    await shot(page, `${l.name}-start.png`);
    await page.click('#run-titlemenu');
    await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME + 10);
    const m = await measure(page);
    await shot(page, `${l.name}-menu.png`);
    assert.ok(m.scrollWidth <= m.width, `${l.name}: the page is ${m.scrollWidth} px wide`);
    assert.deepStrictEqual(m.wide, [], `${l.name}: wider than the screen`);
    assert.ok(m.header < m.height / 4, `${l.name}: the header takes ${m.header} of ${m.height} px`);
    assert.ok(Math.abs(m.screen.height * 4 - m.screen.width * 3) < 0.5, `${l.name}: 4:3`);
    if (l.touch) {
      assert.ok(m.esc && m.enter, `${l.name}: the touch keys show`);
      for (const k of [m.esc, m.enter]) {
        assert.ok(!overlaps(k, m.screen), `${l.name}: a touch key lies over the picture`);
        assert.ok(k.right <= m.width && k.bottom <= m.height, `${l.name}: a touch key is off the screen`);
      }
    } else {
      assert.deepStrictEqual([m.esc, m.enter], [null, null], `${l.name}: no touch keys without a touch screen`);
    }
    if (l.name === 'phone-landscape') {
      assert.ok(m.screen.height >= 0.6 * m.height, `landscape: the picture is ${m.screen.height} of ${m.height} px high`);
    }
    // The end-of-run box fits too.
    await pressAndRunToEnd(page, 'Escape', MENU_ACTIVE_FRAME + 10);
    const ended = await measure(page);
    await shot(page, `${l.name}-ended.png`);
    assert.ok(ended.ended, `${l.name}: the end-of-run box shows`);
    assert.ok(ended.ended.left >= 0 && ended.ended.right <= ended.width, `${l.name}: the end-of-run box is off the screen`);
    assert.ok(ended.scrollWidth <= ended.width, `${l.name}: at the end the page is ${ended.scrollWidth} px wide`);
    await page.close();
  }
});

// A tap is shorter than a frame while the machine holds; the key is still held for one frame, as a
// script's tap would be.
test('a tap on the touch keys is Esc or Enter to the program, at the frame a script with that key gives', async () => {
  const cases = [
    { key: '#touch-enter', name: 'enter', at: 441, code: 0 },
    { key: '#touch-esc', name: 'esc', at: 441, code: 1 },
  ];
  for (const c of cases) {
    const page = await env.openPage({ viewport: LAYOUTS[0].viewport });
    await page.click('#run-titlemenu');
    await hook(page, (f) => window.brimPage.runTo(f), c.at);
    const r = await page.$eval(c.key, (e) => e.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(r.left + r.width / 2, r.top + r.height / 2);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus stays on the screen');
    const end = await runToEnd(page);
    const native = nativeScriptRun('titlemenu', [`${c.at + 1} key ${c.name} down`, `${c.at + 2} key ${c.name} up`]);
    assert.deepStrictEqual([end.exitCode, end.exitFrame], [c.code, native.frame], c.key);
    await page.close();
  }
});
