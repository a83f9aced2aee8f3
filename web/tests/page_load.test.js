// Loading: what a plain static server serves (compressed, under 1 MB, each file once), the progress
// bar, the time to ready on a 10 Mbit/s line, the page offline after one visit (and a new build
// replacing the old cache), the web app manifest and its icons, and the words for a page opened as
// a file or without JavaScript.
const { test } = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PNG } = require('pngjs');
const { WEB, WAIT_MS, usePage, startServer, nativeFrame, canvasFrame, differingValues, hook, scratch } = require('./page_harness.js');

const env = usePage();

// A page in a context of its own: no service worker from another test, and (unless `cache`) the
// browser's HTTP cache off; `conditions`, a throttled link; `bypassWorker`, the page's requests
// never go through a service worker.
async function freshPage(conditions, { cache = false, bypassWorker = false } = {}) {
  const context = await env.browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(WAIT_MS);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: !cache });
  if (bypassWorker) await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  if (conditions) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...conditions });
  const received = new Map();
  cdp.on('Network.responseReceived', (e) => received.set(e.requestId, e.response.url));
  const bytes = new Map();
  cdp.on('Network.loadingFinished', (e) => bytes.set(received.get(e.requestId), e.encodedDataLength));
  return { context, page, bytes };
}

test('the server sends under 1 MB in all, and the progress bar counts its bytes', async () => {
  const { context, page, bytes } = await freshPage();
  await page.goto(`${env.origin}/index.html`);
  await page.evaluate(() => window.brimPage.ready);
  const total = [...bytes.values()].reduce((a, b) => a + b, 0);
  assert.ok(total < 1_000_000, `${total} bytes: ${JSON.stringify([...bytes])}`);
  assert.ok([...bytes.keys()].some((u) => u.endsWith('sample-archive.bin.gz')), 'the archive came compressed');
  const listed = JSON.parse(fs.readFileSync(path.join(WEB, 'page-files.json'))).files;
  const expected = Object.values(listed).reduce((a, b) => a + b, 0);
  const bar = await page.evaluate(() => ({
    max: document.getElementById('load-progress').max,
    value: document.getElementById('load-progress').value,
    text: document.getElementById('load-text').textContent,
  }));
  assert.deepStrictEqual([bar.max, bar.value], [expected, expected]);
  const kb = `${Math.round(expected / 1000).toLocaleString('en')} kB`;
  assert.strictEqual(bar.text, `${kb} of ${kb}`);
  await context.close();
});

// 10 Mbit/s down and up, 40 ms each way: a slow home line, the worker bypassed, so the time is the
// page's own fetches, what a person waits for. The figure is reported; the bound only says it loads.
test('on a 10 Mbit/s line with 40 ms latency the page gets ready, and says how soon', async () => {
  const { context, page } = await freshPage({ latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 },
                                            { bypassWorker: true });
  const start = Date.now();
  await page.goto(`${env.origin}/index.html`);
  await page.evaluate(() => window.brimPage.ready);
  const seconds = (Date.now() - start) / 1000;
  console.log(`ready after ${seconds.toFixed(2)} s on 10 Mbit/s, 40 ms`);
  assert.ok(seconds < WAIT_MS / 1000, `ready after ${seconds} s`);
  await context.close();
});

// Waits until the service worker has taken the page over (its cache is then filled).
const controlled = (page) => page.waitForFunction(() => navigator.serviceWorker.controller !== null);

// A first visit as a person makes it, the browser's HTTP cache on: the page's own fetches and the
// browser's copies of the page fill the worker's cache, and the worker fetches only what is left.
test('on a first visit the server sends each file once, and the worker keeps every one', async () => {
  // As index.html, and as the folder a link names.
  for (const address of ['index.html', '']) {
    const server = await startServer();
    const { context, page } = await freshPage(null, { cache: true });
    try {
      await page.goto(`${server.origin}/${address}`);
      await page.evaluate(() => window.brimPage.ready);
      await controlled(page);
      const listing = JSON.parse(fs.readFileSync(path.join(WEB, 'page-files.json')));
      const kept = [...Object.keys(listing.kept), 'page-files.json'];
      const cached = await page.evaluate((build) => caches.open(`brim-${build}`)
        .then((c) => c.keys()).then((keys) => keys.map((r) => new URL(r.url).pathname.slice(1)).sort()), listing.build);
      assert.deepStrictEqual(cached, [...kept].sort(), 'the worker keeps every file');
      const times = new Map();
      for (const [url, status] of server.requests) {
        const name = url.split('?')[0].slice(1) || 'index.html';
        times.set(name, [...(times.get(name) ?? []), status]);
      }
      const twice = [...times].filter(([, statuses]) => statuses.length > 1);
      assert.deepStrictEqual(twice, [], 'asked for more than once');
      assert.deepStrictEqual([...times.keys()].filter((n) => !kept.includes(n) && n !== 'sw.js'), [], 'not kept');
      const sent = [...times.keys()].reduce((a, n) => a + fs.statSync(path.join(WEB, n)).size, 0);
      console.log(`a first visit to /${address}: ${times.size} files, ${sent} bytes sent`);
    } finally {
      server.process.kill();
      await context.close();
    }
  }
});

test('after one visit the page reloads and runs with the server gone', async () => {
  const server = await startServer();
  const { context, page } = await freshPage();
  try {
    await page.goto(`${server.origin}/index.html?step`);
    await page.evaluate(() => window.brimPage.ready);
    await controlled(page);
    server.process.kill();
    await new Promise((r) => server.process.once('exit', r));
    await page.reload();
    await page.evaluate(() => window.brimPage.ready);
    await page.click('#run-animscene');
    await hook(page, () => window.brimPage.runTo(200));
    assert.strictEqual(differingValues(await canvasFrame(page), nativeFrame('animscene', 200)), 0);
  } finally {
    server.process.kill();
    await context.close();
  }
});

test('a new build replaces the cached one', async () => {
  // A copy of the page, then the same copy as the next build would change it: another page text
  // and so another service worker.
  const dir = path.join(scratch, 'next-build');
  fs.cpSync(WEB, dir, { recursive: true });
  const server = await startServer(dir);
  const { context, page } = await freshPage();
  try {
    await page.goto(`${server.origin}/index.html`);
    await page.evaluate(() => window.brimPage.ready);
    await controlled(page);
    const before = await page.evaluate(() => caches.keys());
    assert.strictEqual(before.length, 1);

    const index = path.join(dir, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<h1>Brimmelstan</h1>', '<h1>Brimmelstan, next</h1>'));
    const worker = path.join(dir, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const BUILD = '(\w+)'/, "const BUILD = '$1next'"));
    // http.server's Last-Modified counts whole seconds: the next build is a little later.
    const later = new Date(Date.now() + 5000);
    for (const f of [index, worker]) fs.utimesSync(f, later, later);
    await page.reload();  // the page asks for its worker: a new one fills its cache and takes over
    await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old),
                               { polling: 200 }, before[0]);
    await page.reload();
    await page.evaluate(() => window.brimPage.ready);
    assert.strictEqual(await page.$eval('h1', (e) => e.textContent), 'Brimmelstan, next');
  } finally {
    server.process.kill();
    await context.close();
  }
});

test('the web app manifest names the page and its icons, cut from the title picture', async () => {
  const page = await env.openPage({ offline: false });
  const href = await page.$eval('link[rel=manifest]', (e) => e.href);
  const manifest = await page.evaluate((u) => fetch(u).then((r) => r.json()), href);
  assert.strictEqual(manifest.short_name, 'Brimmelstan');
  assert.deepStrictEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
  const title = nativeFrame('titlemenu', 450);
  const titleColours = new Set();
  for (let i = 0; i < title.length; i += 4) titleColours.add(title.readUInt32BE(i));
  for (const icon of manifest.icons) {
    const png = PNG.sync.read(fs.readFileSync(path.join(WEB, icon.src)));
    assert.strictEqual(`${png.width}x${png.height}`, icon.sizes);
    const colours = new Set();
    for (let i = 0; i < png.data.length; i += 4) colours.add(png.data.readUInt32BE(i));
    assert.ok(colours.size > 30, `${icon.src}: ${colours.size} colours`);
    assert.ok([...colours].every((c) => titleColours.has(c)), `${icon.src}: colours the title picture does not have`);
  }
  await page.close();
});

test('opened as a file, the page says it must be served, with the one command that does it', async () => {
  const page = await env.browser.newPage();
  await page.goto(`file://${path.join(WEB, 'index.html')}`);
  const text = await page.$eval('#status', (e) => e.textContent);
  assert.ok(text.includes(`python3 -m http.server --directory '${WEB}' 8000`), text);
  assert.match(await page.$eval('#hint-text', (e) => e.textContent), /must be served/);
  await page.close();
});

test('without JavaScript the page says that it needs it', async () => {
  const page = await env.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(`${env.origin}/index.html`);
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /it needs JavaScript/);
  await page.close();
});
