// What the page's tests (and its benchmark) share: the page's folder served as static files by
// python3 -m http.server on 127.0.0.1, as a person would serve it, headless Chromium driving it, and
// the native brim as the reference.
const assert = require('node:assert');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const WEB = process.env.BRIM_WEB_OUT;
const BRIM = path.join(process.env.BRIM_NATIVE_DIR, 'brim');
const SHOTS = process.env.BRIM_SHOTS;
// The sample archive as the page ships it is compressed; the build keeps the plain one beside the
// modules for the tests.
const ARCHIVE = path.join(process.env.BRIM_WEB_MODULES, 'sample-archive.bin');

// The frame's size, as `brim run --png` writes it and the page shows it.
const SCREEN = { width: 320, height: 200 };
// Every wait of the tests is for the page's machine frames and events; the wall clock only bounds
// them, generously, so that a busy machine slows the tests without failing them.
const WAIT_MS = 60_000;

// The pointer's tip is 6 right and 1 down of the mouse position the host reports.
const TIP = { dx: 6, dy: 1 };
// Menu button 0's hot spot (the others lie 85 pixels apart: 1 opens "Anleitung", 2 "Mitwirkende"),
// and the frame from which the menu takes clicks in a run without input.
const BUTTON_0 = { x: 100, y: 160 };
const MENU_BUTTON_STEP = 85;
const MENU_ACTIVE_FRAME = 620;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brim-page-'));

function chromium() {
  if (process.env.BRIM_CHROMIUM) return process.env.BRIM_CHROMIUM;
  for (const name of ['chromium-headless-shell', 'chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no Chromium on PATH (install chromium-headless-shell, or set BRIM_CHROMIUM)');
}

// python3 -m http.server on a free port; resolves with { origin, process, requests }, where
// requests lists [path, status] of every request the server has answered, from its log.
async function startServer(dir = WEB) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const requests = [];
  let log = '';
  server.stderr.on('data', (d) => {
    log += d;
    const lines = log.split('\n');
    log = lines.pop();
    for (const line of lines) {
      const m = /"GET (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
      if (m) requests.push([m[1], Number(m[2])]);
    }
  });
  const origin = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  });
  return { origin, process: server, requests };
}

function launchBrowser(profile = 'profile', extraArgs = []) {
  const executablePath = chromium();
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', ...extraArgs];
  // Chromium refuses to start as root with its sandbox on; nobody else needs it off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath,
    headless: path.basename(executablePath).includes('headless-shell') ? 'shell' : true,
    args,
    userDataDir: path.join(scratch, profile),
    defaultViewport: { width: 1280, height: 800 },
  });
}

// One server and one browser for a test file: call at its top level.
function usePage() {
  const { before, after } = require('node:test');
  const env = { origin: null, browser: null };
  let server;
  before(async () => {
    server = await startServer();
    env.origin = server.origin;
    env.browser = await launchBrowser();
  });
  after(async () => {
    await env.browser?.close();
    server?.process.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  });

  // A page loaded (in step mode unless asked otherwise), with everything fetched; then the network
  // is cut. `before(page)` runs before it loads; `hash` goes after the query.
  env.openPage = async ({ query = '?step', hash = '', before, viewport, offline = true } = {}) => {
    const page = await env.browser.newPage();
    page.setDefaultTimeout(WAIT_MS);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    if (viewport) await page.setViewport(viewport);
    if (before) await before(page);
    await page.goto(`${env.origin}/index.html${query}${hash}`);
    await page.evaluate(() => window.brimPage.ready);
    if (offline) await page.setOfflineMode(true);
    page.errors = errors;
    return page;
  };
  return env;
}

const hook = (page, fn, ...args) => page.evaluate(fn, ...args);

// Runs the held page to its program's end; resolves with state().
async function runToEnd(page) {
  await hook(page, () => window.brimPage.step(100000));
  return hook(page, () => window.brimPage.state());
}

// The browser's key `key` pressed on the screen at frame `at` of a held run and let go `frames`
// frames later, then the run to its end; resolves with state().
async function pressAndRunToEnd(page, key, at, frames = 10) {
  await hook(page, (f) => window.brimPage.runTo(f), at);
  await page.focus('#screen');
  await page.keyboard.down(key);
  await hook(page, (n) => window.brimPage.step(n), frames);
  await page.keyboard.up(key);
  return runToEnd(page);
}

// Resolves when `file` exists (a download the browser is writing), within the tests' bound.
async function waitForFile(file) {
  const deadline = Date.now() + WAIT_MS;
  while (!fs.existsSync(file)) {
    if (Date.now() > deadline) throw new Error(`${file} did not appear`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Moves the real mouse to the middle of screen pixel (x, y) of the canvas as it lies in the page.
async function aimAt(page, x, y) {
  const r = await page.$eval('#screen', (e) => e.getBoundingClientRect().toJSON());
  await page.mouse.move(r.left + ((x + 0.5) * r.width) / SCREEN.width, r.top + ((y + 0.5) * r.height) / SCREEN.height);
}

// The frame `brim run PROGRAM --png FRAME=` writes, as RGBA; with `script` (its lines), that input.
function nativeFrame(program, frame, archive = ARCHIVE, script = null) {
  const file = path.join(scratch, `${program}-${frame}-${path.basename(archive)}${script ? '-input' : ''}.png`);
  // The tests play the broken archives they give the page anyway (Play anyway); so does the reference.
  const args = ['run', program, '--archive', archive, '--play-broken-archive', '--png', `${frame}=${file}`];
  if (script) {
    const input = path.join(scratch, `${program}-${frame}.input`);
    fs.writeFileSync(input, script.join('\n') + '\n');
    args.push('--input', input, '--max-frames', String(frame + 1));
  }
  fs.rmSync(file, { force: true });
  const r = spawnSync(BRIM, args, { encoding: 'utf8' });
  assert.ok(fs.existsSync(file), r.stderr);
  const png = PNG.sync.read(fs.readFileSync(file));
  assert.deepStrictEqual([png.width, png.height], [SCREEN.width, SCREEN.height]);
  return png.data;
}

// A native run with an input script; the page's input must act at the same frames as the script's.
function nativeScriptRun(program, script) {
  const file = path.join(scratch, `${program}.input`);
  fs.writeFileSync(file, script.join('\n') + '\n');
  const r = spawnSync(BRIM, ['run', program, '--archive', ARCHIVE, '--input', file], { encoding: 'utf8' });
  const m = /at frame (\d+)/.exec(r.stderr);
  return { code: r.status, frame: m ? Number(m[1]) : null, stderr: r.stderr };
}

async function canvasFrame(page) {
  return Buffer.from(await hook(page, () => window.brimPage.framePixels()), 'base64');
}

// The bytes that differ in the first `length` (a frame's RGBA unless told).
function differingValues(a, b, length = SCREEN.width * SCREEN.height * 4) {
  let n = 0;
  for (let i = 0; i < length; ++i) n += a[i] !== b[i];
  return n;
}

function shot(page, name) {
  fs.mkdirSync(SHOTS, { recursive: true });
  return page.screenshot({ path: path.join(SHOTS, name) });
}

// Lets the page's own animation frames run (the gamepad is read at each).
async function refreshes(page, n) {
  await page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
}

module.exports = {
  WEB, BRIM, SHOTS, ARCHIVE, SCREEN, WAIT_MS, TIP, BUTTON_0, MENU_BUTTON_STEP, MENU_ACTIVE_FRAME, scratch,
  startServer, launchBrowser, usePage, hook, runToEnd, pressAndRunToEnd, waitForFile, aimAt, nativeFrame,
  nativeScriptRun, canvasFrame, differingValues, shot, refreshes,
};
