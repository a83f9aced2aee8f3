// The page on phones and desktops: nothing is wider or taller than the screen, the header leaves
// the picture the room (landscape uses the height), Esc and Enter are keys beside the picture that a
// finger holds, every control is big enough for a finger and none lies over another, the end-of-run
// box leaves the picture, the timeline and the keys whole, and the main message is whole; screenshots
// of each layout go to build/web-tree/shots/.
const { test } = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const {
  ARCHIVE, usePage, hook, runToEnd, pressAndRunToEnd, nativeScriptRun, shot, scratch, MENU_ACTIVE_FRAME,
} = require('./page_harness.js');

const env = usePage();

const PHONE = { deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const LAYOUTS = [
  { name: 'phone-portrait', viewport: { width: 375, height: 667, ...PHONE }, touch: true },
  { name: 'phone-landscape', viewport: { width: 667, height: 375, ...PHONE }, touch: true },
  { name: 'desktop-1280x800', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, touch: false },
  { name: 'desktop-1920x1080', viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 }, touch: false },
];

// A finger's target, each way (the touch-target size of the accessibility guidelines).
const TARGET_PX = 44;

// What lies where, in the page's own coordinates (the page scrolled to its top): the screen, the
// touch keys, the header, the timeline, the screen area, the boxes over the picture, anything
// reaching past the right or bottom edge, and every control shown (the screen among them, which
// takes clicks and keys), with its place and size.
function measure(page) {
  return page.evaluate(() => {
    scrollTo(0, 0);
    const shown = (e) => !e.hidden && e.offsetParent !== null;
    const box = (id) => {
      const e = document.getElementById(id);
      return shown(e) ? e.getBoundingClientRect().toJSON() : null;
    };
    const all = [...document.body.querySelectorAll('*')];
    const outside = (test) => all.filter((e) => shown(e) && test(e.getBoundingClientRect())).map((e) => e.id || e.tagName);
    const controls = [...document.querySelectorAll('button, input:not([type=file]), #screen')].filter(shown)
      .map((e) => ({ id: e.id, ...e.getBoundingClientRect().toJSON(),
                     cut: e.tagName === 'BUTTON' && e.scrollWidth > e.clientWidth + 1, inMessage: Boolean(e.closest('#message')) }));
    return {
      width: innerWidth, height: innerHeight,
      scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
      header: document.querySelector('header').getBoundingClientRect().height,
      screen: box('screen'), esc: box('touch-esc'), enter: box('touch-enter'), ended: box('ended'),
      timeline: box('timeline-bar'), area: box('screen-area'),
      message: box('message'), wide: outside((r) => r.right > innerWidth + 0.5),
      tall: outside((r) => r.bottom > innerHeight + 0.5), controls,
    };
  });
}

// The controls whose middle another element covers, each scrolled into view first: what a finger or
// a click there would not reach.
function coveredControls(page) {
  return page.evaluate(() => {
    const shown = (e) => !e.hidden && e.offsetParent !== null;
    const covered = [];
    for (const e of [...document.querySelectorAll('button, input:not([type=file]), #screen')].filter(shown)) {
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = e.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (!hit || !e.contains(hit)) covered.push(`${e.id} under ${hit ? hit.id || hit.tagName : 'nothing'}`);
    }
    scrollTo(0, 0);
    return covered;
  });
}

// The end-of-run box scrolled into view as little as it takes: the box and the picture as they then
// lie in the viewport.
function endBoxInView(page) {
  return page.evaluate(() => {
    document.getElementById('ended').scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    const seen = { ended: r('ended'), screen: r('screen'), width: innerWidth, height: innerHeight };
    scrollTo(0, 0);
    return seen;
  });
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const overlap = (a, b) => Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
                          Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));

const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;

// Nothing past the screen's edges (below them only where the page may scroll), every control big
// enough for a finger, and no control over another.
function assertFits(m, what, { scrolls = false } = {}) {
  assert.ok(m.scrollWidth <= m.width, `${what}: the page is ${m.scrollWidth} px wide`);
  assert.deepStrictEqual(m.wide, [], `${what}: wider than the screen`);
  if (!scrolls) {
    assert.ok(m.scrollHeight <= m.height, `${what}: the page is ${m.scrollHeight} px tall`);
    assert.deepStrictEqual(m.tall, [], `${what}: below the screen`);
  }
  const small = m.controls.filter((c) => c.width < TARGET_PX - 0.5 || c.height < TARGET_PX - 0.5);
  assert.deepStrictEqual(small, [], `${what}: controls smaller than ${TARGET_PX} px`);
  assert.deepStrictEqual(m.controls.filter((c) => c.cut).map((c) => c.id), [], `${what}: buttons whose words are cut`);
  // The main message lies over the picture until it is put away.
  const allowed = (a, b) => (a.id === 'screen' && b.inMessage) || (b.id === 'screen' && a.inMessage);
  const over = m.controls.flatMap((a, i) => m.controls.slice(i + 1).filter((b) => overlaps(a, b) && !allowed(a, b))
    .map((b) => `${a.id} and ${b.id}`));
  assert.deepStrictEqual(over, [], `${what}: controls over each other`);
}

for (const l of LAYOUTS) {
  test(`${l.name}: the picture gets the room, nothing is wider than the screen, touch keys on phones, the end-of-run box beside nothing`, async () => {
    const page = await env.openPage({ viewport: l.viewport });
    await shot(page, `${l.name}-start.png`);
    await page.click('#run-titlemenu');
    await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME + 10);
    const m = await measure(page);
    await shot(page, `${l.name}-menu.png`);
    assertFits(m, `${l.name}, running`);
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
    assert.deepStrictEqual(await coveredControls(page), [], `${l.name}, running: controls covered`);
    // The end-of-run box lies over none of the last frame, the timeline and the touch keys; where
    // the page is too short for it, the page scrolls to it.
    await pressAndRunToEnd(page, 'Escape', MENU_ACTIVE_FRAME + 10);
    const ended = await measure(page);
    await shot(page, `${l.name}-ended.png`);
    const what = `${l.name}, ended`;
    assert.ok(ended.ended, `${what}: the end-of-run box shows`);
    assert.deepStrictEqual([ended.screen.width, ended.screen.height], [m.screen.width, m.screen.height],
                           `${what}: the picture kept its size`);
    assert.strictEqual(Boolean(ended.timeline), l.name !== 'phone-landscape', `${what}: the timeline shows but on a phone on its side`);
    const others = { picture: ended.screen, timeline: ended.timeline, 'Esc key': ended.esc, 'Enter key': ended.enter };
    for (const [name, r] of Object.entries(others).filter(([, r]) => r)) {
      assert.strictEqual(overlap(ended.ended, r), 0, `${what}: the end-of-run box lies over the ${name}`);
    }
    assert.ok(inside(ended.ended, ended.area), `${what}: the screen area cuts the end-of-run box`);
    assert.ok(ended.ended.left >= 0 && ended.ended.right <= ended.width && ended.ended.top >= 0 &&
              ended.ended.bottom <= ended.scrollHeight, `${what}: the end-of-run box is off the page`);
    assertFits(ended, what, { scrolls: true });
    const seen = await endBoxInView(page);
    await shot(page, `${l.name}-ended-box-in-view.png`);
    const viewport = { left: 0, top: 0, right: seen.width, bottom: seen.height };
    assert.ok(inside(seen.ended, viewport) && inside(seen.screen, viewport),
              `${what}: the end-of-run box and the whole picture cannot be seen at once`);
    assert.deepStrictEqual(await coveredControls(page), [], `${what}: controls covered`);
    await page.evaluate(() => scrollTo(0, document.documentElement.scrollHeight));
    await shot(page, `${l.name}-ended-scrolled-to-end.png`);
    await page.close();
  });
}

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

// Refused archives: a file too short to hold any block the programs read, refused when chosen, and
// random bytes of the sample's size, refused by brim's check when a program is to run on it. The
// main message says so whole, wrapped and never cut (the screen area, which would cut it, grows to
// hold it), over the picture or the hint, at every layout.
test('a refused archive is said whole in the main message at every layout', async () => {
  const cases = [
    { name: 'random100k.bin', bytes: Buffer.alloc(100_000, 0x5a), run: false,
      words: /^random100k\.bin is not an archive of these programs .* It is not loaded: the programs go on with sample archive\.$/ },
    { name: 'random-whole.bin', bytes: crypto.randomBytes(fs.statSync(ARCHIVE).size), run: true,
      words: /^random-whole\.bin does not hold what titlemenu needs: .* titlemenu is not run on it; Play anyway runs it all the same\.$/ },
  ];
  for (const c of cases) {
    const file = path.join(scratch, c.name);
    fs.writeFileSync(file, c.bytes);
    for (const l of LAYOUTS) {
      for (const running of [false, true]) {
        const page = await env.openPage({ viewport: l.viewport });
        if (running) await page.click('#run-animscene');
        await (await page.$('#archive-file')).uploadFile(file);
        await page.waitForFunction((name) => document.getElementById('status').textContent.includes(name), {}, c.name);
        if (c.run) await page.click('#run-titlemenu');
        await page.waitForFunction(() => !document.getElementById('message').hidden);
        const what = `${c.name}, ${l.name}${running ? ', running' : ''}`;
        await shot(page, `${l.name}-refused-${c.run ? 'run' : 'file'}${running ? '-running' : ''}.png`);
        const m = await measure(page);
        const text = await page.$eval('#message-text', (e) => ({
          words: e.textContent, cut: e.scrollWidth > e.clientWidth + 0.5 || e.scrollHeight > e.clientHeight + 0.5,
          overflow: getComputedStyle(e).textOverflow, whiteSpace: getComputedStyle(e).whiteSpace,
        }));
        assert.match(text.words, c.words, what);
        assert.deepStrictEqual([text.cut, text.overflow, text.whiteSpace], [false, 'clip', 'normal'], `${what}: the words are cut`);
        assert.ok(inside(m.message, m.area), `${what}: the screen area cuts the message`);
        assert.ok(m.message.left >= 0 && m.message.right <= m.width && m.message.top >= m.header &&
                  m.message.bottom <= m.height, `${what}: the message is off the screen area`);
        // Where the screen area is too short for the message, the page grows and scrolls.
        assertFits(m, what, { scrolls: true });
        await page.click('#message-close');
        assert.strictEqual(await page.$eval('#message', (e) => e.hidden), true, 'OK puts it away');
        await page.close();
      }
    }
  }
});
