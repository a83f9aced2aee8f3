// Playing: the sound's mute and volume (kept with the last program), #titlemenu and #animscene
// links, a gamepad (a faked navigator.getGamepads), the words at a run's end and a recording.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const {
  usePage, hook, runToEnd, pressAndRunToEnd, waitForFile, nativeScriptRun, refreshes, shot, scratch, MENU_ACTIVE_FRAME,
  TIP, BUTTON_0,
} = require('./page_harness.js');

const env = usePage();

test('mute and volume act on the sound and are remembered with the last program', async () => {
  const page = await env.openPage();
  await page.click('#run-animscene');  // a click: the sound starts
  await page.$eval('#volume', (e) => {
    e.value = '0.3';
    e.dispatchEvent(new Event('input'));
  });
  let sound = await hook(page, () => window.brimPage.audio());
  assert.deepStrictEqual([sound.state, sound.volume, sound.muted, sound.gain], ['running', 0.3, false, 0.30000001192092896]);
  await page.click('#mute');
  sound = await hook(page, () => window.brimPage.audio());
  assert.deepStrictEqual([sound.muted, sound.gain], [true, 0]);

  await page.setOfflineMode(false);
  await page.goto(page.url().replace(/#.*/, '').replace(/\?step.*/, '?step'));
  await page.evaluate(() => window.brimPage.ready);
  assert.deepStrictEqual(await page.evaluate(() => [document.getElementById('volume').value,
                                                    document.getElementById('mute').getAttribute('aria-pressed'),
                                                    document.activeElement.id]),
                         ['0.3', 'true', 'run-animscene']);
  sound = await hook(page, () => window.brimPage.audio());
  assert.deepStrictEqual([sound.volume, sound.muted], [0.3, true]);
  await page.close();
});

// Opened by a link, a program waits for a gesture, so that the browser lets its sound start with
// the first frame: no music is thrown away before anyone could hear it.
test('#animscene and #titlemenu open that program waiting for a click, tap or key, with words over the picture', async () => {
  const PHONE = { width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
  const cases = [
    { program: 'animscene', words: /^Click or press a key to start the scene/, start: (p) => p.keyboard.press('KeyA') },
    { program: 'titlemenu', words: /^Click or press a key to start the title menu/, start: (p) => p.click('#start') },
    { program: 'animscene', viewport: PHONE, words: /^Tap to start the scene/, start: async (p) => {
      const r = await p.$eval('#start', (e) => e.getBoundingClientRect().toJSON());
      await p.touchscreen.tap(r.left + r.width / 2, r.top + r.height / 2);
    } },
  ];
  for (const c of cases) {
    const page = await env.openPage({ query: '', hash: `#${c.program}`, viewport: c.viewport });
    const what = `${c.program}${c.viewport ? ' on a phone' : ''}`;
    // The display runs; the program does not.
    await refreshes(page, 30);
    let state = await hook(page, () => window.brimPage.state());
    assert.deepStrictEqual([state.program, state.waiting, state.running, state.frame], [c.program, true, false, 0], what);
    assert.strictEqual((await hook(page, () => window.brimPage.audio())).state, 'none', 'no sound before a gesture');
    const prompt = await page.evaluate(() => {
      const e = document.getElementById('start');
      return { shown: !e.hidden, text: e.textContent, box: e.getBoundingClientRect().toJSON(),
               screen: document.getElementById('screen').getBoundingClientRect().toJSON() };
    });
    await shot(page, `link-waiting-${c.program}${c.viewport ? '-phone' : ''}.png`);
    assert.ok(prompt.shown, what);
    assert.match(prompt.text, c.words);
    const middle = { x: prompt.box.left + prompt.box.width / 2, y: prompt.box.top + prompt.box.height / 2 };
    assert.ok(middle.x > prompt.screen.left && middle.x < prompt.screen.right && middle.y > prompt.screen.top &&
              middle.y < prompt.screen.bottom, `${what}: the words lie over the picture`);

    await c.start(page);
    await page.waitForFunction(() => window.brimPage.state().frame > 10);
    state = await hook(page, () => window.brimPage.state());
    assert.deepStrictEqual([state.program, state.waiting, state.running], [c.program, false, true], what);
    assert.strictEqual(await page.$eval('#start', (e) => e.hidden), true);
    assert.strictEqual((await hook(page, () => window.brimPage.audio())).state, 'running', `${what}: the sound started`);
    const other = c.program === 'animscene' ? 'titlemenu' : 'animscene';
    await page.click(`#run-${other}`);
    assert.strictEqual(new URL(page.url()).hash, `#${other}`, 'the address follows the program');
    await page.close();
  }
});

test('a key that starts a program opened by a link is not the program\'s', async () => {
  const page = await env.openPage({ hash: '#titlemenu' });
  await page.keyboard.down('Enter');  // Enter would choose in the menu
  await page.keyboard.up('Enter');
  const state = await hook(page, () => window.brimPage.state());
  assert.deepStrictEqual([state.waiting, state.running], [false, true]);
  const end = await pressAndRunToEnd(page, 'Escape', 441);
  const native = nativeScriptRun('titlemenu', ['442 key esc down', '452 key esc up']);
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [1, native.frame]);
  await page.close();
});

// A pad whose buttons and stick the test sets; the page reads it at each animation frame.
function fakeGamepad(p) {
  return p.evaluateOnNewDocument(() => {
    const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [pad];
    window.testPad = {
      set(buttons, axes) {
        pad.buttons.forEach((b, i) => { b.pressed = buttons.includes(i); b.value = b.pressed ? 1 : 0; });
        pad.axes = axes;
      },
      connect: () => window.dispatchEvent(new Event('gamepadconnected')),
    };
  });
}

test('gamepad: A is Enter and B is Esc, at the frames a script with those keys gives', async () => {
  for (const c of [{ button: 0, key: 'enter', code: 0 }, { button: 1, key: 'esc', code: 1 }]) {
    const page = await env.openPage({ before: fakeGamepad });
    await page.click('#run-titlemenu');
    await page.evaluate(() => window.testPad.connect());
    await hook(page, () => window.brimPage.runTo(441));
    await page.evaluate((b) => window.testPad.set([b], [0, 0]), c.button);
    await refreshes(page, 3);
    await page.evaluate(() => window.testPad.set([], [0, 0]));
    await refreshes(page, 3);
    const end = await runToEnd(page);
    const native = nativeScriptRun('titlemenu', [`442 key ${c.key} down`, `443 key ${c.key} up`]);
    assert.deepStrictEqual([end.exitCode, end.exitFrame], [c.code, native.frame], `button ${c.button}`);
    await page.close();
  }
});

test('gamepad: the left stick moves the pointer and a shoulder button clicks menu button 0', async () => {
  const page = await env.openPage({ before: fakeGamepad });
  await page.click('#run-titlemenu');
  await page.evaluate(() => window.testPad.connect());
  await hook(page, (f) => window.brimPage.runTo(f), MENU_ACTIVE_FRAME);
  const target = { x: BUTTON_0.x - TIP.dx, y: BUTTON_0.y - TIP.dy };
  // Down and to the left from the middle, until the pointer is over the button.
  await page.evaluate(() => window.testPad.set([], [-0.6, 0.9]));
  await page.waitForFunction((t) => window.brimPage.state().pointer.y >= t.y, {}, target);
  await page.evaluate(() => window.testPad.set([], [0, 0]));
  const pointer = (await hook(page, () => window.brimPage.state())).pointer;
  assert.ok(pointer.x < 160 && Math.abs(pointer.y - target.y) <= 4, JSON.stringify(pointer));
  await hook(page, () => window.brimPage.step(3));
  await page.evaluate(() => window.testPad.set([5], [0, 0]));
  await refreshes(page, 3);
  assert.strictEqual((await hook(page, () => window.brimPage.state())).pointer.buttons, 1);
  await hook(page, () => window.brimPage.step(6));
  await page.evaluate(() => window.testPad.set([], [0, 0]));
  await refreshes(page, 3);
  const end = await runToEnd(page);
  const at = `${pointer.x} ${pointer.y}`;
  const f = MENU_ACTIVE_FRAME + 4;
  const native = nativeScriptRun('titlemenu', [`${MENU_ACTIVE_FRAME + 1} mouse ${at}`, `${f} mouse ${at} left`, `${f + 6} mouse ${at}`]);
  assert.strictEqual(native.code, 0, 'the pointer was over button 0');
  assert.deepStrictEqual([end.exitCode, end.exitFrame], [0, native.frame]);
  await page.close();
});

test('the end of a run is said in words, with the exit code and frame in smaller type, and to a screen reader', async () => {
  const cases = [
    { program: 'titlemenu', key: 'Enter', at: 441, words: /^“Spielen” was chosen/, detail: /^\(exit code 0 at frame \d+\)$/ },
    { program: 'titlemenu', key: 'Escape', at: 441, words: /^You left the title menu with Esc\.$/, detail: /exit code 1 at frame/ },
    { program: 'animscene', key: null, words: /^The scene played to its end\.$/, detail: /^\(exit code 0 at frame 488\)$/ },
    { program: 'animscene', key: 'Escape', at: 100, words: /^You cut the scene short with Esc\.$/, detail: /exit code 1 at frame/ },
  ];
  for (const c of cases) {
    const page = await env.openPage();
    await page.click(`#run-${c.program}`);
    if (c.key) await pressAndRunToEnd(page, c.key, c.at, 5);
    else await runToEnd(page);
    const shown = await page.evaluate(() => ({
      words: document.getElementById('ended-text').textContent,
      detail: document.getElementById('ended-detail').textContent,
      detailTag: document.getElementById('ended-detail').tagName,
      status: document.getElementById('status').textContent,
      role: document.getElementById('status').getAttribute('role'),
    }));
    assert.match(shown.words, c.words);
    assert.match(shown.detail, c.detail);
    assert.strictEqual(shown.detailTag, 'SMALL');
    assert.strictEqual(shown.role, 'status');
    assert.ok(shown.status.startsWith(shown.words), shown.status);
    await page.close();
  }
});

test('Record saves the canvas and its sound as a WebM that plays back in Chromium', async () => {
  const page = await env.openPage({ query: '' });
  const downloads = path.join(scratch, 'recordings');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#run-animscene');
  await page.waitForFunction(() => window.brimPage.state().frame > 30);
  await page.click('#record');
  await page.waitForFunction(() => window.brimPage.state().frame > 170);
  await page.click('#record');
  const file = path.join(downloads, 'animscene.webm');
  await waitForFile(file);
  const webm = fs.readFileSync(file);
  assert.deepStrictEqual([...webm.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3], 'an EBML (WebM) file');

  // Played back in a page of its own: it has a picture of the canvas's size, and its time runs.
  const player = await env.browser.newPage();
  await player.goto(`${env.origin}/index.html`);
  const played = await player.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const video = document.createElement('video');
    video.muted = true;
    video.src = URL.createObjectURL(new Blob([bytes], { type: 'video/webm' }));
    document.body.append(video);
    await new Promise((resolve, reject) => {
      video.onloadeddata = resolve;
      video.onerror = () => reject(new Error(`the video does not play: ${video.error?.message}`));
    });
    await video.play();
    await new Promise((r) => setTimeout(r, 600));
    const tracks = video.audioTracks ? video.audioTracks.length : null;
    return { width: video.videoWidth, height: video.videoHeight, time: video.currentTime, tracks,
             audio: video.webkitAudioDecodedByteCount ?? null };
  }, webm.toString('base64'));
  assert.deepStrictEqual([played.width, played.height], [320, 200]);
  assert.ok(played.time > 0.2, `the video played ${played.time} s`);
  assert.ok(played.audio > 0, `the video has sound (${played.audio} bytes decoded)`);
  await player.close();
  await page.close();
});

test('Stop ends a recording under way: the WebM is saved and Record is off with the other run controls', async () => {
  const page = await env.openPage({ query: '' });
  const downloads = path.join(scratch, 'stopped-recordings');
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#run-animscene');
  await page.waitForFunction(() => window.brimPage.state().frame > 30);
  await page.click('#record');
  await page.waitForFunction(() => window.brimPage.state().frame > 100);
  await page.click('#stop');
  await waitForFile(path.join(downloads, 'animscene.webm'));
  const controls = await page.evaluate(() =>
    ['pause', 'save-png', 'stop', 'fullscreen', 'record'].map((id) => [id, document.getElementById(id).disabled]));
  assert.deepStrictEqual(controls, [['pause', true], ['save-png', true], ['stop', true], ['fullscreen', true],
                                    ['record', true]]);
  assert.strictEqual(await page.$eval('#record', (b) => b.textContent), 'Record');
  await page.close();
});
