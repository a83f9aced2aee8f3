// The page: choose a program, watch and play it on the canvas, and what a test may ask of it.
//
// Everything the page needs is fetched once when it loads (both modules, compiled, and the sample
// archive), so it goes on working without a network. An archive chosen with the file picker is read
// here and never leaves the page.
import { ArchiveCheck } from './page_archive.js';
import { PageAudio } from './page_audio.js';
import { fitScreen, isTouchScreen, toggleFullscreen } from './page_layout.js';
import { keepForOffline, loadFiles, runScript } from './page_load.js';
import { CanvasRecorder } from './page_record.js';
import { loadSettings, saveSettings } from './page_settings.js';
import { endWords } from './page_words.js';
import { PageInput } from './page_keys.js';
import { MachineRun } from './machine_run.js';

const PROGRAMS = {
  titlemenu: { factory: () => window.createTitlemenu },
  animscene: { factory: () => window.createAnimscene },
};
const WIDTH = 320;
const HEIGHT = 200;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const area = $('screen-area');
const touchKeys = [$('touch-esc'), $('touch-enter')];
const context = canvas.getContext('2d', { alpha: false });
const audio = new PageAudio();
const recorder = new CanvasRecorder(canvas, audio);
// The buttons that act on a run: on while one is shown, off once it is stopped.
const RUN_CONTROLS = ['pause', 'save-png', 'stop', 'fullscreen', 'record'];
// ?step: every run holds at its first frame until step() or Resume (the tests' deterministic mode).
const startStepped = new URLSearchParams(location.search).has('step');

const page = {
  modules: {},
  check: null,
  sample: null,
  archive: null,      // { bytes, name }: what the next run reads
  program: null,
  run: null,
  runArchive: '',     // the name of the archive the run reads
  runNote: '',        // what the check says of it for that program
  result: null,       // { code, frame } or { fault, frame } once the run has ended
  shownFrame: 0,
  settings: loadSettings(),
};

async function load() {
  keepForOffline();
  const files = await loadFiles(showProgress);
  for (const name of Object.keys(PROGRAMS)) {
    await runScript(files[`${name}.js`]);
    page.modules[name] = await WebAssembly.compile(files[`${name}.wasm`]);
  }
  const wasm = page.modules.titlemenu;
  page.check = new ArchiveCheck(await PROGRAMS.titlemenu.factory()({
    brim: {},
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
  }));
  page.sample = files['sample-archive.bin'];
  useArchive(page.sample, 'sample archive');
  for (const b of document.querySelectorAll('#menu button, #archive-load')) b.disabled = false;
  $('loading').hidden = true;
  setStatus('Choose a program.');
  if (!startFromAddress() && page.settings.program) $(`run-${page.settings.program}`)?.focus();
}

function showProgress(received, total) {
  $('load-progress').max = total;
  $('load-progress').value = received;
  const kb = (n) => `${Math.round(n / 1000).toLocaleString('en')} kB`;
  $('load-text').textContent = `${kb(received)} of ${kb(total)}`;
}

// A file that holds none of the blocks either program reads is refused; the archive in use stays.
function useArchive(bytes, name) {
  if (bytes !== page.sample && page.check.holdsNone(bytes.length)) {
    setStatus(`${name} is not an archive of these programs (${page.check.line(name, bytes.length)}): ` +
              `not loaded, the programs go on with ${page.archive.name}.`);
    return;
  }
  page.archive = { bytes, name };
  $('archive-name').textContent = name;
  $('archive-size').textContent = `(${bytes.length.toLocaleString('en')} bytes)`;
  $('archive-sample').hidden = bytes === page.sample;
  const line = page.check.line(name, bytes.length);
  const note = line ? ` ${line}.` : '';
  if (page.run && !page.result) setStatus(`${name} is loaded for the next run; ${page.program} goes on with ${page.runArchive}.${note}`);
  else if (bytes !== page.sample || note) setStatus(`${name} is loaded.${note}`);
}

function setStatus(text) {
  $('status').textContent = text;
}

// ---- the screen

function draw(rgba, frame) {
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba), WIDTH, HEIGHT), 0, 0);
  page.shownFrame = frame;
  $('frame-info').textContent = `frame ${frame} (${(frame / 70.086).toFixed(2)} s)`;
}

function layout() {
  fitScreen(area, canvas, touchKeys, Boolean(page.run) && isTouchScreen());
}

// ---- runs

function startRun(program) {
  const { bytes, name } = page.archive;
  if (page.check.holdsNone(bytes.length, program)) {
    setStatus(`${name} holds none of the blocks ${program} reads (${page.check.line(name, bytes.length, program)}): ` +
              'choose another archive.');
    return;
  }
  page.run?.stop();
  input.releaseKeys();
  page.program = program;
  page.result = null;
  page.shownFrame = 0;
  page.runArchive = name;
  page.runNote = page.check.line(name, bytes.length, program);
  for (const b of document.querySelectorAll('#menu button')) b.classList.toggle('current', b.dataset.program === program);
  $('ended').hidden = true;
  $('hint').hidden = true;
  canvas.classList.add('shown');
  // The address names the program, so it can be shared.
  history.replaceState(null, '', `${location.pathname}${location.search}#${program}`);
  page.settings.program = program;
  saveSettings(page.settings);
  const run = new MachineRun({
    factory: PROGRAMS[program].factory(),
    wasm: page.modules[program],
    archive: bytes,
    draw,
    audio,
    stepped: startStepped,
  });
  page.run = run;
  layout();
  canvas.focus();  // keys go to the program, not to the menu button that was clicked
  for (const id of RUN_CONTROLS) $(id).disabled = false;
  $('record').disabled = !CanvasRecorder.supported();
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
  input.releaseKeys();
  $('pause').disabled = true;
  $('pause').textContent = 'Pause';
  const { words, detail } = endWords(page.program, result);
  const note = page.runNote ? `; ${page.runNote}` : '';
  $('ended-text').textContent = words;
  $('ended-detail').textContent = `(${detail}${note})`;
  $('ended').hidden = false;
  setStatus(`${words} (${detail}${note})`);
}

function stopRun() {
  if (recorder.recording) toggleRecording();  // what was recorded is saved, not lost with the run
  page.run?.stop();
  page.run = null;
  page.result = null;
  input.releaseKeys();
  canvas.classList.remove('shown');
  $('ended').hidden = true;
  $('hint').hidden = false;
  $('frame-info').textContent = '';
  for (const id of RUN_CONTROLS) $(id).disabled = true;
  for (const b of document.querySelectorAll('#menu button')) b.classList.remove('current');
  history.replaceState(null, '', `${location.pathname}${location.search}`);
  layout();
  setStatus('Choose a program.');
}

function showRunStatus() {
  if (!page.run || page.result) return;
  const state = page.run.stepped ? 'paused' : 'running';
  const note = page.runNote ? ` (${page.runNote})` : '';
  setStatus(`${page.program} · ${state} · ${page.runArchive}${note}`);
}

function setPaused(paused) {
  const run = page.run;
  if (!run || page.result) return;
  if (paused) run.pause();
  else run.resume();
  $('pause').textContent = paused ? 'Resume' : 'Pause';
  showRunStatus();
}

// #titlemenu and #animscene start that program (its sound waits for the first click or key).
function startFromAddress() {
  const program = location.hash.slice(1);
  if (!(program in PROGRAMS) || !page.check) return false;
  if (page.program !== program || !page.run) startRun(program);
  return true;
}

function download(blob, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

function savePng() {
  canvas.toBlob((blob) => download(blob, `${page.program}-frame-${page.shownFrame}.png`), 'image/png');
}

async function toggleRecording() {
  const button = $('record');
  const program = page.program;  // the run recorded, even if another has been chosen meanwhile
  if (!recorder.recording) {
    audio.start(44100);
    recorder.start();
    button.textContent = 'Stop recording';
    button.setAttribute('aria-pressed', 'true');
    setStatus(`Recording ${program}: press Stop recording to save the video.`);
    return;
  }
  button.textContent = 'Record';
  button.setAttribute('aria-pressed', 'false');
  download(await recorder.stop(), `${program}.webm`);
  setStatus(`The recording of ${program} is saved as ${program}.webm.`);
}

// ---- sound

function applySound() {
  const { muted, volume } = page.settings;
  audio.setVolume(volume, muted);
  $('mute').setAttribute('aria-pressed', String(muted));
  $('mute').textContent = muted ? 'Unmute' : 'Mute';
  $('volume').value = String(volume);
}

// ---- wiring

for (const b of document.querySelectorAll('#menu button')) b.addEventListener('click', () => startRun(b.dataset.program));
$('run-again').addEventListener('click', () => startRun(page.program));
$('stop').addEventListener('click', stopRun);
$('pause').addEventListener('click', () => setPaused(!page.run?.stepped));
$('save-png').addEventListener('click', savePng);
$('record').addEventListener('click', toggleRecording);
$('fullscreen').addEventListener('click', () => toggleFullscreen(area));
document.addEventListener('fullscreenchange', () => {
  $('fullscreen').textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
  layout();
  if (page.run) canvas.focus();
});
$('archive-load').addEventListener('click', () => $('archive-file').click());
$('archive-file').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  if (file) useArchive(new Uint8Array(await file.arrayBuffer()), file.name);
  e.target.value = '';
});
$('archive-sample').addEventListener('click', () => useArchive(page.sample, 'sample archive'));
$('mute').addEventListener('click', () => {
  page.settings.muted = !page.settings.muted;
  applySound();
  saveSettings(page.settings);
});
$('volume').addEventListener('input', () => {
  page.settings.volume = Number($('volume').value);
  applySound();
  saveSettings(page.settings);
});
applySound();
window.addEventListener('resize', layout);
window.addEventListener('hashchange', startFromAddress);
// Browsers allow sound only after the user did something.
// The music player's rate (web_sample_rate), so that the context need not resample.
window.addEventListener('pointerdown', () => audio.start(44100), { capture: true });
window.addEventListener('keydown', () => audio.start(44100), { capture: true });
const input = new PageInput({
  canvas,
  touchKeys,
  run: () => (page.result ? null : page.run),
  fullscreen: () => toggleFullscreen(area),
});

// ---- what tests may ask (see docs/page.md, "Test hooks")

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
    archive: page.run ? page.runArchive : null,
    pointer: page.run ? { ...page.run.mouse } : null,
  }),
  runTo: (frame) => {
    $('pause').textContent = 'Resume';
    return page.run.runTo(frame);
  },
  step: (frames) => window.brimPage.runTo(page.run.frame + frames),
  pause: () => setPaused(true),
  resume: () => setPaused(false),
  ended: () => page.ending.then(() => window.brimPage.state()),
  // Web Audio's state, the seconds of music queued to it so far, and what the speakers get.
  audio: () => ({
    state: audio.context?.state ?? 'none',
    queuedSeconds: audio.queuedSeconds,
    volume: audio.volume,
    muted: audio.muted,
    gain: audio.output?.gain.value ?? null,
  }),
  // The canvas's 320x200 RGBA pixels, base64.
  framePixels: () => {
    const data = context.getImageData(0, 0, WIDTH, HEIGHT).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  },
};
