// What ◀ held shows in the page: the title menu played (stepped, no input) for ten minutes of the
// machine's frames, then the comma key held on the screen for HOLD_MS at a few places of the run,
// RUNS times each, in headless Chromium: the frames shown a second once it goes on by itself (after
// its first frame and the moment before it goes on), and the machine's frames it goes back a
// second, the medians; beside them the display's own frames a second (requestAnimationFrame).
//
//   NODE_PATH=build/web-node/node_modules BRIM_WEB_OUT=build/web BRIM_NATIVE_DIR=build \
//     BRIM_WEB_MODULES=build/web-tree/web-modules node bench/web/page_hold.js
const h = require('../../web/tests/page_harness.js');

const RUNS = Number(process.env.RUNS || 3);
const HOLD_MS = Number(process.env.HOLD_MS || 3000);
const FRAMES = Number(process.env.FRAMES || Math.round(10 * 60 * 70.086));
const HOLD_DELAY_MS = 300;  // timeline_hold.js: the moment before it goes on
const RATE = 70.086;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser('bench-profile');
  const page = await browser.newPage();
  page.setDefaultTimeout(600_000);
  await page.goto(`${server.origin}/index.html?step`);
  await page.evaluate(() => window.brimPage.ready);
  await page.click('#run-titlemenu');
  await page.evaluate((n) => window.brimPage.runTo(n), FRAMES);
  await page.focus('#screen');
  const display = await page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const t = performance.now();
    const next = () => (++n === 120 ? resolve((1000 * n) / (performance.now() - t)) : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
  console.log(`played to frame ${FRAMES}; the display shows ${display.toFixed(1)} frames a second`);

  const minute = Math.round(60 * RATE);
  const places = [
    { from: FRAMES, what: 'from the end (ten minutes)' },
    { from: 5 * minute, what: 'from five minutes' },
    { from: minute, what: 'from one minute, before the first checkpoint' },
  ];
  for (const { from, what } of places) {
    const shown = [];
    const travelled = [];
    for (let i = 0; i < RUNS; ++i) {
      await page.evaluate((f) => window.brimPage.seek(f), from);
      const t0 = Date.now();
      await page.keyboard.down(',');
      await new Promise((r) => setTimeout(r, HOLD_MS));
      await page.keyboard.up(',');
      const held = await page.evaluate(() => new Promise((resolve) => {
        const wait = () => {
          const s = window.brimPage.hold();
          if (s.direction === 0 && !s.busy) resolve(s);
          else requestAnimationFrame(wait);
        };
        wait();
      }));
      const seconds = (Date.now() - t0 - HOLD_DELAY_MS) / 1000;
      const { reached } = held;
      shown.push((reached.length - 1) / seconds);
      travelled.push((reached[0] - reached.at(-1)) / seconds);
    }
    console.log(`◀ held ${what}: ${median(shown).toFixed(1)} frames shown a second, ` +
                `${median(travelled).toFixed(0)} of the machine's frames a second (x${(median(travelled) / RATE).toFixed(1)}) ` +
                `(medians of ${RUNS} holds of ${HOLD_MS} ms)`);
  }
  await browser.close();
  server.process.kill();
})();
