// What a seek costs in the page, and what its checkpoints cost the run: the title menu played
// (stepped, no input) for ten minutes of the machine's frames, then brimPage.seek() back to frames
// across it and forward again, each the median of RUNS seeks in headless Chromium.
//
// The checkpoints' share of the run's CPU is the time the page spent taking them against the rest
// of the time the ten-minute play took (which turns the music into Web Audio's form as it goes);
// the same play with checkpoints too far apart to take any is timed beside it (the medians of
// PLAYS plays each, the two in turn), and on that page a seek to the play's last frame, the whole
// run again in a fresh instance, silent and drawing one frame, gives the machine's own time, against
// which the share is given too.
//
//   NODE_PATH=build/web-node/node_modules BRIM_WEB_OUT=build/web BRIM_NATIVE_DIR=build \
//     BRIM_WEB_MODULES=build/web-tree/web-modules node bench/web/page_seek.js
const h = require('../../web/tests/page_harness.js');

const RUNS = Number(process.env.RUNS || 5);
const PLAYS = Number(process.env.PLAYS || 3);
const FRAMES = Number(process.env.FRAMES || Math.round(10 * 60 * 70.086));
const RATE = 70.086;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function open(browser, origin, query) {
  const page = await browser.newPage();
  page.setDefaultTimeout(600_000);
  await page.goto(`${origin}/index.html?step${query}`);
  await page.evaluate(() => window.brimPage.ready);
  return page;
}

// A fresh ten-minute play: its time and the checkpoints it took.
async function play(page) {
  await page.click('#run-titlemenu');
  return page.evaluate(async (n) => {
    await window.brimPage.runTo(0);
    const t = performance.now();
    const frame = await window.brimPage.runTo(n);
    return { frame, ms: performance.now() - t, ring: window.brimPage.checkpoints() };
  }, FRAMES);
}

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser('bench-profile');
  const page = await open(browser, server.origin, '');
  const bare = await open(browser, server.origin, `&ring-interval=${FRAMES * 2}`);
  const withRing = [];
  const without = [];
  const machine = [];
  let played;
  for (let i = 0; i < PLAYS; ++i) {
    played = await play(page);
    withRing.push(played);
    without.push((await play(bare)).ms);
    machine.push(await bare.evaluate(async (last) => {
      const t = performance.now();
      await window.brimPage.seek(last);
      return performance.now() - t;
    }, FRAMES - 1));
  }
  await bare.close();
  const ring = played.ring;
  const playMs = median(withRing.map((p) => p.ms));
  const costMs = median(withRing.map((p) => p.ring.costMs));
  console.log(`played to frame ${played.frame}: ${playMs.toFixed(0)} ms with checkpoints, ${median(without).toFixed(0)} ms without`);
  console.log(`checkpoints: ${ring.frames.length} (every ${ring.interval} frames), ${(ring.bytes / 1048576).toFixed(1)} MiB ` +
              `of ${(ring.bound / 1048576).toFixed(0)} MiB; taking them ${costMs.toFixed(1)} ms, ` +
              `${((100 * costMs) / (playMs - costMs)).toFixed(1)}% of the run's ${(playMs - costMs).toFixed(0)} ms, ` +
              `${((100 * costMs) / median(machine)).toFixed(1)}% of the machine's own ${median(machine).toFixed(0)} ms`);

  const seek = (frame) => page.evaluate(async (f) => {
    const t = performance.now();
    const shown = await window.brimPage.seek(f);
    if (shown !== f) throw new Error(`seek(${f}) showed ${shown}`);
    return performance.now() - t;
  }, frame);
  const minute = Math.round(60 * RATE);
  const targets = [0, 100, minute, 5 * minute, FRAMES - 1];
  let worst = 0;
  for (const to of targets) {
    const back = [];
    const forward = [];
    for (let i = 0; i < RUNS; ++i) {
      await seek(FRAMES);
      back.push(await seek(to));
      if (to < FRAMES) {
        await seek(0);
        forward.push(await seek(to));   // forward from the first frame
      }
    }
    worst = Math.max(worst, ...back, ...forward);
    const fw = forward.length ? `, forward from frame 0 to it ${median(forward).toFixed(1)} ms` : '';
    console.log(`seek back to ${to} (${(to / RATE).toFixed(1)} s): ${median(back).toFixed(1)} ms${fw} (medians of ${RUNS})`);
  }
  // The slowest seek lands just before a checkpoint, farthest from the one before it.
  const frames = ring.frames;
  const far = frames.length ? frames.at(-1) - 1 : FRAMES - 1;
  const farthest = [];
  for (let i = 0; i < RUNS; ++i) {
    await seek(FRAMES);
    farthest.push(await seek(far));
  }
  worst = Math.max(worst, ...farthest);
  console.log(`seek back to ${far}, the frame before the last checkpoint: ${median(farthest).toFixed(1)} ms; the slowest seek of all ${worst.toFixed(1)} ms`);
  await browser.close();
  server.process.kill();
})();
