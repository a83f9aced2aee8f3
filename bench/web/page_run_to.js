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

// One native run and one page run in turn, so that both see the same load of the machine.
async function times() {
  const server = await h.startServer();
  const browser = await h.launchBrowser('bench-profile');
  const page = await browser.newPage();
  await page.goto(`${server.origin}/index.html?step`);
  await page.evaluate(() => window.brimPage.ready);
  const wav = path.join(h.scratch, 'bench.wav');
  const web = [];
  const native = [];
  for (let i = 0; i < RUNS; ++i) {
    const t0 = process.hrtime.bigint();
    const r = spawnSync(h.BRIM, ['run', 'animscene', '--wav', wav]);
    native.push(Number(process.hrtime.bigint() - t0) / 1e6);
    if (r.status !== 0) throw new Error(String(r.stderr));
    await page.click(i === 0 ? '#run-animscene' : '#run-again');
    web.push(await page.evaluate(async () => {
      await window.brimPage.runTo(1);
      const t = performance.now();
      const frame = await window.brimPage.runTo(488);
      if (frame !== 488) throw new Error(`ended at ${frame}`);
      return performance.now() - t;
    }));
    await page.evaluate(() => window.brimPage.ended());
  }
  await browser.close();
  server.process.kill();
  return { web, native };
}

(async () => {
  const t = await times();
  const web = median(t.web);
  const native = median(t.native);
  console.log(`page runTo(488): ${web.toFixed(1)} ms, native brim run animscene --wav: ${native.toFixed(1)} ms, ` +
              `ratio x${(web / native).toFixed(2)} (medians of ${RUNS})`);
})();
