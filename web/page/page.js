// The page: choose a program, watch and play it on the canvas, and what a test may ask of it.
//
// Everything the page needs is fetched once when it loads (both modules, compiled, and the sample
// archive), so it goes on working without a network. An archive chosen with the file picker is read
// here and never leaves the page.
import { MachineRun } from './machine_run.js';
import { PageAudio } from './page_audio.js';
import { pcScanCode } from './pc_scan_codes.js';

const PROGRAMS = {
  titlemenu: { factory: () => window.createTitlemenu, wasm: 'titlemenu.wasm' },
  animscene: { factory: () => window.createAnimscene, wasm: 'animscene.wasm' },
};
const WIDTH = 320;
const HEIGHT = 200;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const context = canvas.getContext('2d', { alpha: false });
const audio = new PageAudio();
// ?step: every run holds at its first frame until step() or Resume (the tests' deterministic mode).
const startStepped = new URLSearchParams(location.search).has('step');

const page = {
  modules: {},
  sample: null,
  archive: null,
  archiveName: '',
  program: null,
  run: null,
  result: null,   // { code, frame } or { fault, frame } once the run has ended
  shownFrame: 0,
};

async function load() {
  const fetchBytes = async (url) => {
    const r = await fetch(url);
    if (!r.ok) throw new Error(`${url}: ${r.status} ${r.statusText}`);
    return new Uint8Array(await r.arrayBuffer());
  };
  const [sample, ...wasms] = await Promise.all([
    fetchBytes('sample-archive.bin'),
    ...Object.values(PROGRAMS).map((p) => fetchBytes(p.wasm)),
  ]);
  const names = Object.keys(PROGRAMS);
  for (let i = 0; i < names.length; ++i) page.modules[names[i]] = await WebAssembly.compile(wasms[i]);
  page.sample = sample;
  useArchive(sample, 'sample archive');
  for (const b of document.querySelectorAll('#menu button')) b.disabled = false;
  setStatus('Choose a program.');
}

function useArchive(bytes, name) {
  page.archive = bytes;
  page.archiveName = name;
  $('archive-name').textContent = `${name} (${bytes.length.toLocaleString('en')} bytes)`;
  $('archive-sample').hidden = bytes === page.sample;
}

function setStatus(text) {
  $('status').textContent = text;
}

// ---- the screen

function draw(rgba, frame) {
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba), WIDTH, HEIGHT), 0, 0);
  page.shownFrame = frame;
  showRunStatus();
}

// 4:3 like the monitor (rows 1.2 times as tall as wide), nearest neighbour, and a whole number of
// device pixels per column whenever at least 320x240 fits.
function fitScreen() {
  const area = $('screen-area');
  const ratio = window.devicePixelRatio || 1;
  const w = area.clientWidth * ratio;
  const h = area.clientHeight * ratio;
  let scale = Math.min(w / WIDTH, h / 240);
  if (scale >= 1) scale = Math.floor(scale);
  canvas.style.width = `${(WIDTH * scale) / ratio}px`;
  canvas.style.height = `${(240 * scale) / ratio}px`;
}

function screenPosition(e) {
  const r = canvas.getBoundingClientRect();
  const x = Math.floor(((e.clientX - r.left) * WIDTH) / r.width);
  const y = Math.floor(((e.clientY - r.top) * HEIGHT) / r.height);
  return { x: Math.min(Math.max(x, 0), WIDTH - 1), y: Math.min(Math.max(y, 0), HEIGHT - 1) };
}

// ---- runs

function startRun(program) {
  page.run?.stop();
  page.program = program;
  page.result = null;
  page.shownFrame = 0;
  for (const b of document.querySelectorAll('#menu button')) b.classList.toggle('current', b.dataset.program === program);
  $('ended').hidden = true;
  $('hint').hidden = true;
  canvas.classList.add('shown');
  fitScreen();
  canvas.focus();  // keys go to the program, not to the menu button that was clicked
  const run = new MachineRun({
    factory: PROGRAMS[program].factory(),
    wasm: page.modules[program],
    archive: page.archive,
    draw,
    audio,
    stepped: startStepped,
  });
  page.run = run;
  for (const id of ['pause', 'save-png', 'stop']) $(id).disabled = false;
  $('pause').textContent = startStepped ? 'Resume' : 'Pause';
  showRunStatus();
  page.ending = run.run().then(
    (r) => finishRun(run, r),
    (e) => {
      // The machine's faults are C++ exceptions, which this build lets through uncaught: the
      // browser's console has what there is to say.
      console.error(`${program}: the machine stopped`, e);
      finishRun(run, { fault: 'a machine fault', frame: run.frame });
    },
  );
}

function finishRun(run, result) {
  if (run !== page.run) return;
  page.result = result;
  $('pause').disabled = true;
  $('pause').textContent = 'Pause';
  $('ended-text').textContent = result.fault !== undefined
    ? `${page.program} stopped at frame ${result.frame} on ${result.fault} (the browser's console says more).`
    : `${page.program} ended with exit code ${result.code} at frame ${result.frame}.`;
  $('ended').hidden = false;
  showRunStatus();
}

function stopRun() {
  page.run?.stop();
  page.run = null;
  page.result = null;
  canvas.classList.remove('shown');
  $('ended').hidden = true;
  $('hint').hidden = false;
  for (const id of ['pause', 'save-png', 'stop']) $(id).disabled = true;
  for (const b of document.querySelectorAll('#menu button')) b.classList.remove('current');
  setStatus('Choose a program.');
}

function showRunStatus() {
  if (!page.run) return;
  const seconds = (page.shownFrame / 70.086).toFixed(2);
  const state = page.result ? 'ended' : page.run.stepped ? 'paused' : 'running';
  setStatus(`${page.program} · ${state} · frame ${page.shownFrame} (${seconds} s) · ${page.archiveName}`);
}

function setPaused(paused) {
  const run = page.run;
  if (!run || page.result) return;
  if (paused) run.pause();
  else run.resume();
  $('pause').textContent = paused ? 'Resume' : 'Pause';
  showRunStatus();
}

function savePng() {
  canvas.toBlob((blob) => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = `${page.program}-frame-${page.shownFrame}.png`;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }, 'image/png');
}

// ---- input

const held = new Set();

function onKey(e, down) {
  const run = page.run;
  if (!run || page.result || e.target instanceof HTMLInputElement) return;
  // Browser shortcuts (Ctrl+R, Alt+Tab, ...) stay the browser's.
  if ((e.ctrlKey || e.altKey || e.metaKey) && !['ControlLeft', 'AltLeft'].includes(e.code)) return;
  const code = pcScanCode(e.code);
  if (!code) return;
  e.preventDefault();
  if (e.repeat || held.has(code) === down) return;  // the KeyTable holds states, not typed keys
  if (down) held.add(code);
  else held.delete(code);
  run.key(code, down);
}

function releaseKeys() {
  for (const code of held) page.run?.key(code, false);
  held.clear();
}

function onPointer(e) {
  if (!page.run || page.result) return;
  const { x, y } = screenPosition(e);
  page.run.setMouse(x, y, (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0));
}

// ---- wiring

for (const b of document.querySelectorAll('#menu button')) b.addEventListener('click', () => startRun(b.dataset.program));
$('run-again').addEventListener('click', () => startRun(page.program));
$('stop').addEventListener('click', stopRun);
$('pause').addEventListener('click', () => setPaused(!page.run?.stepped));
$('save-png').addEventListener('click', savePng);
$('archive-file').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  if (file) useArchive(new Uint8Array(await file.arrayBuffer()), file.name);
  e.target.value = '';
});
$('archive-sample').addEventListener('click', () => useArchive(page.sample, 'sample archive'));
window.addEventListener('keydown', (e) => onKey(e, true));
window.addEventListener('keyup', (e) => onKey(e, false));
window.addEventListener('blur', releaseKeys);
window.addEventListener('resize', fitScreen);
// Browsers allow sound only after the user did something.
// The music player's rate (web_sample_rate), so that the context need not resample.
window.addEventListener('pointerdown', () => audio.start(44100), { capture: true });
window.addEventListener('keydown', () => audio.start(44100), { capture: true });
for (const type of ['pointermove', 'pointerdown', 'pointerup']) canvas.addEventListener(type, onPointer);
canvas.addEventListener('pointerdown', (e) => canvas.setPointerCapture(e.pointerId));
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
canvas.tabIndex = 0;

// ---- what tests may ask (see the README's "The page's test hooks")

const ready = load().catch((e) => {
  setStatus(`The page could not load: ${e.message}`);
  throw e;
});

window.brimPage = {
  ready,
  state: () => ({
    program: page.program,
    running: Boolean(page.run) && !page.result,
    paused: Boolean(page.run?.stepped),
    frame: page.shownFrame,
    exitCode: page.result?.code ?? null,
    exitFrame: page.result?.frame ?? null,
    fault: page.result?.fault ?? null,
  }),
  runTo: (frame) => {
    $('pause').textContent = 'Resume';
    return page.run.runTo(frame);
  },
  step: (frames) => window.brimPage.runTo(page.run.frame + frames),
  pause: () => setPaused(true),
  resume: () => setPaused(false),
  ended: () => page.ending.then(() => window.brimPage.state()),
  // The state of Web Audio and the seconds of music queued to it so far.
  audio: () => ({ state: audio.context?.state ?? 'none', queuedSeconds: audio.queuedSeconds }),
  // The canvas's 320x200 RGBA pixels, base64.
  framePixels: () => {
    const data = context.getImageData(0, 0, WIDTH, HEIGHT).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  },
};
