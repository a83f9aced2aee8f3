// The page in headless Chromium, served as static files by python3 -m http.server on 127.0.0.1, as a
// person would serve it. Runs are stepped (the page's ?step mode) so that every check is at an exact
// frame whatever the machine's speed; the keys and the mouse are puppeteer's, through the browser.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PNG } = require('pngjs');
const {
  ARCHIVE, SCREEN, TIP, BUTTON_0, MENU_BUTTON_STEP, MENU_ACTIVE_FRAME, scratch, usePage, hook, runToEnd, pressAndRunToEnd, waitForFile,
  aimAt, nativeFrame, nativeScriptRun, canvasFrame, differingValues, shot,
} = require('./page_harness.js');

const env = usePage();
const openPage = (options) => env.openPage(options);

test('the page offers both programs and the sample archive', async () => {
  const page = await openPage();
  const menu = await page.$$eval('#menu button', (bs) => bs.map((b) => [b.dataset.program, b.disabled]));
  assert.deepStrictEqual(menu, [['titlemenu', false], ['animscene', false]]);
  assert.match(await page.$eval('#archive-name', (e) => e.textContent), /^sample archive/);
  await shot(page, 'page-menu.png');
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('animscene: frame 200 on the canvas is the native frame 200, and the run ends with 0 at frame 488', async () => {
  const page = await openPage();
  await page.click('#run-animscene');
  assert.strictEqual(await hook(page, () => window.brimPage.runTo(200)), 200);

  const canvas = await canvasFrame(page);
  const differ = differingValues(canvas, nativeFrame('animscene', 200));
  assert.strictEqual(differ, 0, `${differ} channel values of frame 200 differ from the native frame`);
  assert.ok(canvas.some((v, i) => i % 4 !== 3 && v !== 0), 'frame 200 shows something');
  await shot(page, 'animscene-200.png');

  // The rest at the display's pace.
  await hook(page, () => window.brimPage.resume());
  const end = await hook(page, () => window.brimPage.ended());
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [0, 488]);
  assert.match(await page.$eval('#ended-text', (e) => e.textContent), /^The scene played to its end/);
  assert.match(await page.$eval('#ended-detail', (e) => e.textContent), /exit code 0 at frame 488/);
  assert.strictEqual(await page.$eval('#ended', (e) => e.hidden), false);
  await shot(page, 'animscene-ended.png');
  // The click that started the run started the sound; the paced part of the run was heard.
  const sound = await hook(page, () => window.brimPage.audio());
  assert.strictEqual(sound.state, 'running');
  assert.ok(sound.queuedSeconds > 3, `${sound.queuedSeconds} s of music queued`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

// What the page gets while it holds at frame F, the machine takes at the next retrace: as a script's
// event at frame F + 1.
test('titlemenu: a click on menu button 0 ends it with 0, at the frame a script with that click ends', async () => {
  const page = await openPage();
  await page.click('#run-titlemenu');
  const anchor = { x: BUTTON_0.x - TIP.dx, y: BUTTON_0.y - TIP.dy };
  await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME);
  await aimAt(page, anchor.x, anchor.y);
  await hook(page, () => window.brimPage.step(3));
  await shot(page, 'titlemenu-menu.png');
  await page.mouse.down();
  await hook(page, () => window.brimPage.step(6));
  await page.mouse.up();
  const end = await runToEnd(page);
  assert.strictEqual(end.exitCode, 0);

  const at = `${anchor.x} ${anchor.y}`;
  const f = MENU_ACTIVE_FRAME + 1;
  const native = nativeScriptRun('titlemenu', [`${f} mouse ${at}`, `${f + 3} mouse ${at} left`, `${f + 9} mouse ${at}`]);
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [native.code, native.frame]);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

// A touchpad's tap or a quick click: press and release between two retraces. The host keeps the
// press until the program has polled it, so the click is not lost.
test('titlemenu: a click with no delay between press and release opens "Anleitung"', async () => {
  const page = await openPage();
  await page.click('#run-titlemenu');
  const anchor = { x: BUTTON_0.x + MENU_BUTTON_STEP - TIP.dx, y: BUTTON_0.y - TIP.dy };
  await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME);
  await aimAt(page, anchor.x, anchor.y);
  await hook(page, () => window.brimPage.step(3));
  const box = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
  await page.mouse.click(box.left + ((anchor.x + 0.5) * box.width) / SCREEN.width,
                         box.top + ((anchor.y + 0.5) * box.height) / SCREEN.height, { delay: 0 });
  const shown = MENU_ACTIVE_FRAME + 160;  // the information screen stands still by then
  await hook(page, (f) => window.brimPage.runTo(f), shown);
  await shot(page, 'titlemenu-anleitung.png');

  const at = `${anchor.x} ${anchor.y}`;
  const f = MENU_ACTIVE_FRAME + 1;
  const opened = nativeFrame('titlemenu', shown, ARCHIVE, [`${f} mouse ${at}`, `${f + 3} mouse ${at} left`, `${f + 7} mouse ${at}`]);
  const menu = nativeFrame('titlemenu', shown, ARCHIVE, [`${f} mouse ${at}`]);
  assert.notStrictEqual(differingValues(opened, menu), 0, 'a held click opens a screen the menu does not show');
  assert.strictEqual(differingValues(await canvasFrame(page), opened), 0, 'the quick click opened "Anleitung"');
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('titlemenu: Esc from the keyboard ends it with 1, and Run again starts it afresh', async () => {
  const page = await openPage();
  await page.click('#run-titlemenu');
  const first = await pressAndRunToEnd(page, 'Escape', 60);
  const native = nativeScriptRun('titlemenu', ['61 key esc down', '71 key esc up']);
  assert.deepStrictEqual([first.exitCode, first.exitFrame], [1, native.frame]);
  assert.strictEqual(native.code, 1);

  await page.click('#run-again');
  const again = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([again.running, again.exitCode], [true, null]);
  assert.ok(again.frame <= 1, `a new run holds at its first frame, not at ${again.frame}`);
  const second = await pressAndRunToEnd(page, 'Escape', 60);
  assert.deepStrictEqual([second.exitCode, second.exitFrame], [1, native.frame]);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('an archive from the file picker is the one the program reads', async () => {
  // Cut short before the scene's sprites, which read as zeros: a frame unlike the sample's.
  const short = path.join(scratch, 'short.bin');
  fs.writeFileSync(short, fs.readFileSync(ARCHIVE).subarray(0, 0x2cd5f4));
  const expected = nativeFrame('animscene', 200, short);
  assert.notStrictEqual(differingValues(expected, nativeFrame('animscene', 200)), 0);

  const page = await openPage();
  const input = await page.$('#archive-file');
  await input.uploadFile(short);
  await page.waitForFunction(() => document.getElementById('archive-name').textContent.startsWith('short.bin'));
  await page.click('#run-animscene');
  await page.click('#message-action');  // brim's check refuses it: Play anyway
  await hook(page, () => window.brimPage.runTo(200));
  assert.strictEqual(differingValues(await canvasFrame(page), expected), 0);
  await page.close();
});

// A display of its own rate and clock in place of the browser's: requestAnimationFrame callbacks run
// only when the test ticks, with the timestamps such a display would give.
function fakeDisplay(page, hz) {
  return page.evaluateOnNewDocument((rate) => {
    const display = { ticks: 0, queue: [] };
    window.requestAnimationFrame = (cb) => display.queue.push(cb);
    // Runs `n` refreshes; after each, waits until the machine waits for the next one (or has ended).
    display.run = async (n) => {
      for (let i = 0; i < n; ++i) {
        const callbacks = display.queue;
        display.queue = [];
        const now = (display.ticks++ * 1000) / rate;
        for (const cb of callbacks) cb(now);
        while (display.queue.length === 0 && window.brimPage.state().running) await new Promise((r) => setTimeout(r, 0));
      }
      return window.brimPage.state().frame;
    };
    window.fakeDisplay = display;
  }, hz);
}

test('the program runs at the machine rate of 70.086 Hz on a 60 Hz, a 144 Hz and a 30 Hz display', async () => {
  const seconds = 3;
  for (const hz of [60, 144, 30]) {
    const page = await openPage({ query: '', before: (p) => fakeDisplay(p, hz) });
    await page.click('#run-animscene');
    await page.waitForFunction(() => window.fakeDisplay.queue.length > 0);
    // The first refresh starts the clock at the frame the machine holds (1).
    const frame = await page.evaluate((n) => window.fakeDisplay.run(n), 1 + seconds * hz);
    assert.strictEqual(frame, 1 + Math.floor(seconds * 70.086), `at ${hz} Hz`);
    await page.close();
  }
});

test('the frame is 4:3 with a whole number of device pixels per column when that fits, the pointer hidden', async () => {
  const cases = [
    { viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, columns: 2 },
    { viewport: { width: 1280, height: 800, deviceScaleFactor: 2 }, columns: 5 },
    { viewport: { width: 1920, height: 1200, deviceScaleFactor: 1 }, columns: 4 },
    { viewport: { width: 250, height: 900, deviceScaleFactor: 1 }, columns: 250 / 320 },  // too narrow: it fits
  ];
  for (const c of cases) {
    const page = await openPage();
    await page.setViewport(c.viewport);
    await page.click('#run-animscene');
    const box = await page.$eval('#screen', (e) => ({ ...e.getBoundingClientRect().toJSON(), cursor: getComputedStyle(e).cursor }));
    const area = await page.$eval('#screen-area', (e) => e.getBoundingClientRect().toJSON());
    const dpr = c.viewport.deviceScaleFactor;
    assert.ok(box.width <= area.width + 0.5 && box.height <= area.height + 0.5, 'the frame fits its area');
    if (c.columns >= 1) {
      const more = c.columns + 1;
      assert.ok(320 * more > area.width * dpr || 240 * more > area.height * dpr, 'the largest whole multiple that fits');
    }
    assert.ok(Math.abs(box.width * dpr - 320 * c.columns) < 0.5, `${JSON.stringify(c.viewport)}: width ${box.width}`);
    assert.ok(Math.abs(box.height * 4 - box.width * 3) < 0.5, `${JSON.stringify(c.viewport)}: ${box.width}x${box.height}`);
    assert.strictEqual(box.cursor, 'none');
    await page.close();
  }
});

test('Save frame as PNG saves the 320x200 frame on the canvas', async () => {
  const page = await openPage();
  const downloads = path.join(scratch, 'downloads');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#run-animscene');
  await hook(page, () => window.brimPage.runTo(300));
  await page.click('#save-png');
  const file = path.join(downloads, 'animscene-frame-300.png');
  await waitForFile(file);
  const saved = PNG.sync.read(fs.readFileSync(file));
  assert.deepStrictEqual([saved.width, saved.height], [SCREEN.width, SCREEN.height]);
  assert.strictEqual(differingValues(saved.data, nativeFrame('animscene', 300)), 0);
  await page.close();
});

test('Enter from the keyboard chooses in the menu, at the frame a script with that key ends', async () => {
  const page = await openPage();
  await page.click('#run-titlemenu');
  // The menu's 120th pass: its keys are read at frame 442.
  await hook(page, () => window.brimPage.runTo(441));
  await page.keyboard.down('Enter');
  const end = await runToEnd(page);
  const native = nativeScriptRun('titlemenu', ['442 key enter down']);
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [native.code, native.frame]);
  assert.strictEqual(end.exitCode, 0);
  await page.close();
});

test('the keys are the PC keyboard scan codes of their places, whatever the layout', async () => {
  const page = await openPage();
  const codes = await page.evaluate(async () => {
    const { pcScanCode } = await import('./pc_scan_codes.js');
    const keys = ['Escape', 'Digit1', 'Digit0', 'Backspace', 'Tab', 'KeyQ', 'Enter', 'ControlLeft', 'KeyA', 'KeyL',
                  'ShiftLeft', 'KeyZ', 'KeyM', 'ShiftRight', 'AltLeft', 'Space', 'CapsLock', 'F1', 'F10', 'NumpadEnter',
                  'ArrowUp', 'ArrowLeft', 'ArrowRight', 'ArrowDown', 'IntlBackslash'];
    return Object.fromEntries(keys.map((k) => [k, pcScanCode(k)]));
  });
  assert.deepStrictEqual(codes, {
    Escape: 0x01, Digit1: 0x02, Digit0: 0x0b, Backspace: 0x0e, Tab: 0x0f, KeyQ: 0x10, Enter: 0x1c, ControlLeft: 0x1d,
    KeyA: 0x1e, KeyL: 0x26, ShiftLeft: 0x2a, KeyZ: 0x2c, KeyM: 0x32, ShiftRight: 0x36, AltLeft: 0x38, Space: 0x39,
    CapsLock: 0x3a, F1: 0x3b, F10: 0x44, NumpadEnter: 0x1c, ArrowUp: 0x48, ArrowLeft: 0x4b, ArrowRight: 0x4d,
    ArrowDown: 0x50, IntlBackslash: 0,
  });
  await page.close();
});
