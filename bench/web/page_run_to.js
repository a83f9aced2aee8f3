// The page's machine against the native one: the time the page takes for runTo(488) of animscene
// (from its first frame to its last, stepped, in headless Chromium) and the time of a whole native
// `brim run animscene --wav`, each the median of RUNS runs, and their ratio.
//
//   NODE_PATH=build/web-node/node_modules BRIM_WEB_OUT=build/web BRIM_NATIVE_DIR=build \
//     BRIM_WEB_MODULES=build/web-tree/web-modules node bench/web/page_run_to.js
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const h = require('../../web/tests/page_harness.js');

const RUNS = Number(process.env.RUNS || 15);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function pageTimes() {
  const server = await h.startServer();
  const browser = await h.launchBrowser('bench-profile');
  const page = await browser.newPage();
  await page.goto(`${server.origin}/index.html?step`);
  await page.evaluate(() => window.brimPage.ready);
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    await page.click(i === 0 ? '#run-animscene' : '#run-again');
    times.push(await page.evaluate(async () => {
      await window.brimPage.runTo(1);
      const t0 = performance.now();
      const frame = await window.brimPage.runTo(488);
      if (frame !== 488) throw new Error(`ended at ${frame}`);
      return performance.now() - t0;
    }));
    await page.evaluate(() => window.brimPage.ended());
  }
  await browser.close();
  server.process.kill();
  return times;
}

function nativeTimes() {
  const wav = path.join(h.scratch, 'bench.wav');
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(h.BRIM, ['run', 'animscene', '--wav', wav]);
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
    if (r.status !== 0) throw new Error(String(r.stderr));
  }
  return times;
}

(async () => {
  const native = median(nativeTimes());
  const web = median(await pageTimes());
  console.log(`page runTo(488): ${web.toFixed(1)} ms, native brim run animscene --wav: ${native.toFixed(1)} ms, ` +
              `ratio x${(web / native).toFixed(2)} (medians of ${RUNS})`);
})();
