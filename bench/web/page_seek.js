// What a seek costs in the page: the title menu played (stepped, no input) for ten minutes of the
// machine's frames, then brimPage.seek() back to frames across it (each a fresh instance running
// the program from its start, silent) and forward again on the same instance, each the median of
// RUNS seeks in headless Chromium.
//
//   NODE_PATH=build/web-node/node_modules BRIM_WEB_OUT=build/web BRIM_NATIVE_DIR=build \
//     BRIM_WEB_MODULES=build/web-tree/web-modules node bench/web/page_seek.js
const h = require('../../web/tests/page_harness.js');

const RUNS = Number(process.env.RUNS || 5);
const FRAMES = Number(process.env.FRAMES || Math.round(10 * 60 * 70.086));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser('bench-profile');
  const page = await browser.newPage();
  page.setDefaultTimeout(600_000);
  await page.goto(`${server.origin}/index.html?step`);
  await page.evaluate(() => window.brimPage.ready);
  await page.click('#run-titlemenu');
  const played = await page.evaluate(async (n) => {
    const t = performance.now();
    const frame = await window.brimPage.runTo(n);
    return { frame, ms: performance.now() - t };
  }, FRAMES);
  console.log(`played to frame ${played.frame}: ${played.ms.toFixed(0)} ms`);
  const seek = (frame) => page.evaluate(async (f) => {
    const t = performance.now();
    const shown = await window.brimPage.seek(f);
    if (shown !== f) throw new Error(`seek(${f}) showed ${shown}`);
    return performance.now() - t;
  }, frame);
  const targets = [0, 100, Math.round(FRAMES / 10), Math.round(FRAMES / 2), FRAMES - 1];
  for (const to of targets) {
    const back = [];
    const forward = [];
    for (let i = 0; i < RUNS; ++i) {
      await seek(FRAMES);
      back.push(await seek(to));        // back: a fresh instance from the start
      if (to < FRAMES) {
        await seek(Math.max(0, to - 100));
        forward.push(await seek(to));   // forward 100 frames on the same instance
      }
    }
    const fw = forward.length ? `, forward 100 frames to it ${median(forward).toFixed(1)} ms` : '';
    console.log(`seek back to ${to} (${(to / 70.086).toFixed(1)} s): ${median(back).toFixed(1)} ms${fw} (medians of ${RUNS})`);
  }
  await browser.close();
  server.process.kill();
})();
