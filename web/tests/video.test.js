// The .webm and .mp4 that `brim run --video` writes, played by a <video> element in headless
// Chromium: each plays to its end, in the monitor's shape, and lasts the run within one frame. The
// files are made by the native brim and served, with a page of one <video>, by python3 -m
// http.server on 127.0.0.1.
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { BRIM, scratch: harnessScratch, startServer, launchBrowser } = require('./page_harness.js');

// A whole animscene run: 488 frames at 25,175,000 / (800 x 449) frames a second.
const FRAME_SECONDS = 1796 / 125875;
const SCENE_FRAMES = 488;
const FILES = ['scene.webm', 'scene.mp4'];

const scratch = path.join(harnessScratch, 'video');
let server;
let origin;
let browser;

before(async () => {
  fs.mkdirSync(scratch, { recursive: true });
  for (const name of FILES) {
    const made = spawnSync(BRIM, ['run', 'animscene', '--video', path.join(scratch, name)], { encoding: 'utf8' });
    assert.strictEqual(made.status, 0, made.stderr);
  }
  fs.writeFileSync(path.join(scratch, 'index.html'), '<!doctype html><video id="v" muted playsinline></video>\n');
  ({ origin, process: server } = await startServer(scratch));
  browser = await launchBrowser('video-profile', ['--autoplay-policy=no-user-gesture-required']);
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(harnessScratch, { recursive: true, force: true });
});

for (const name of FILES) test(`${name} of a whole scene plays to its end and lasts the run`, async () => {
  const page = await browser.newPage();
  await page.goto(`${origin}/index.html`);
  const played = await page.evaluate((src) => new Promise((resolve) => {
    const v = document.getElementById('v');
    v.src = src;
    v.addEventListener('error', () => resolve({ error: v.error && v.error.message }));
    v.addEventListener('ended', () => resolve({
      ended: v.ended, duration: v.duration, currentTime: v.currentTime,
      width: v.videoWidth, height: v.videoHeight,
    }));
    v.addEventListener('loadedmetadata', () => { v.playbackRate = 4; v.play(); });
  }), name);
  assert.strictEqual(played.error, undefined, `Chromium refused the file: ${played.error}`);
  assert.strictEqual(played.ended, true);
  // The pixels' shape is in the file: Chromium shows the 1280 x 800 picture as 4:3.
  assert.ok(Math.abs(played.width / played.height - 4 / 3) < 0.01, `shown as ${played.width} x ${played.height}`);
  assert.ok(Math.abs(played.duration - SCENE_FRAMES * FRAME_SECONDS) <= FRAME_SECONDS,
            `duration ${played.duration} s, the run ${SCENE_FRAMES * FRAME_SECONDS} s`);
  assert.ok(Math.abs(played.currentTime - played.duration) <= FRAME_SECONDS, `ended at ${played.currentTime} s`);
});
