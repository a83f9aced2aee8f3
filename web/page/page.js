// The page: choose a program, watch and play it on the canvas; what a test may ask of it is in
// page_hooks.js.
//
// Everything the page needs is fetched once when it loads (both modules, compiled, and the sample
// archive), so it goes on working without a network. An archive chosen with the file picker is read
// here and never leaves the page.
import { ArchiveCheck } from './page_archive.js';
import { PageAudio } from './page_audio.js';
import { testHooks } from './page_hooks.js';
import { fitScreen, isTouchScreen, toggleFullscreen } from './page_layout.js';
import { keepForOffline, loadFiles, runScript } from './page_load.js';
import { machineFacts, startModule } from './page_module.js';
import { CanvasRecorder } from './page_record.js';
import { loadSettings, saveSettings } from './page_settings.js';
import { endWords, startWords } from './page_words.js';
import { PageInput } from './page_keys.js';
import { MachineRun } from './machine_run.js';
import { PageTimeline } from './page_timeline.js';
import { InspectPanel } from './page_examine.js';
import { CheckpointRing } from './checkpoint_ring.js';

const PROGRAMS = {
  titlemenu: { factory: () => window.createTitlemenu },
  animscene: { factory: () => window.createAnimscene },
};

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const area = $('screen-area');
const touchKeys = [$('touch-esc'), $('touch-enter')];
const context = canvas.getContext('2d', { alpha: false });
const audio = new PageAudio();
const recorder = new CanvasRecorder(canvas, audio);
// The buttons that act on a run: on while one is shown, off once it is stopped.
const RUN_CONTROLS = ['pause', 'save-png', 'stop', 'fullscreen', 'record', 'step-back', 'step-forward', 'timeline', 'inspect'];
// ?step: every run holds at its first frame until step() or Resume (the tests' deterministic mode).
const startStepped = new URLSearchParams(location.search).has('step');
// ?ring-bound=BYTES&ring-interval=FRAMES: the checkpoints' bound and spacing, for tests and benchmarks.
const ringOptions = (() => {
  const q = new URLSearchParams(location.search);
  const options = {};
  for (const [name, key] of [['ring-bound', 'bound'], ['ring-interval', 'interval']]) {
    if (q.has(name)) options[key] = Number(q.get(name));
  }
  return options;
})();

const page = {
  modules: {},
  facts: null,        // the machine's frame size and rates (page_module.js), from the first module
  check: null,
  sample: null,
  archive: null,      // { bytes, name }: what the next run reads
  program: null,
  waiting: null,      // a program opened by a link, waiting for a click, tap or key to start
  run: null,
  runArchive: '',     // the name of the archive the run reads
  runNote: '',        // what the check says of it for that program, when it was played anyway
  messageAction: null,  // what the main message's button beside OK does
  result: null,       // { code, frame } or { fault, frame } once the run has ended
  shownFrame: 0,
  input: null,
  settings: loadSettings(),
};

async function load() {
  const { files, listing, copies } = await loadFiles(showProgress);
  for (const name of Object.keys(PROGRAMS)) {
    await runScript(files[`${name}.js`]);
    page.modules[name] = await WebAssembly.compile(files[`${name}.wasm`]);
  }
  // An instance that runs nothing: it answers the archive check and the machine's facts.
  const instance = await startModule(PROGRAMS.titlemenu.factory(), page.modules.titlemenu);
  page.facts = machineFacts(instance);
  page.check = new ArchiveCheck(instance);
  canvas.width = page.facts.width;
  canvas.height = page.facts.height;
  page.input = new PageInput({
    facts: page.facts,
    canvas,
    touchKeys,
    run: () => (page.result ? null : page.run),
    fullscreen: () => toggleFullscreen(area),
    pointerKeys: () => setKeyboardPointer(!page.input.keyboardPointer.on),
    timelineKey: (e, down) => timeline.key(e, down),
    blurred: () => timeline.hold.stop(),
  });
  setKeyboardPointer(page.settings.keyboardPointer);
  page.sample = files['sample-archive.bin'];
  useArchive(page.sample, 'sample archive');
  for (const b of document.querySelectorAll('#menu button, #archive-load, #pointer-keys')) b.disabled = false;
  $('loading').hidden = true;
  setStatus('Choose a program.');
  if (!openFromAddress() && page.settings.program) $(`run-${page.settings.program}`)?.focus();
  keepForOffline(listing, copies);
}

function showProgress(received, total) {
  $('load-progress').max = total;
  $('load-progress').value = received;
  const kb = (n) => `${Math.round(n / 1000).toLocaleString('en')} kB`;
  $('load-text').textContent = `${kb(received)} of ${kb(total)}`;
}

// A file that holds none of the blocks either program reads is refused; the archive in use stays.
// Any other is loaded; brim's check of its bytes is made when a program is about to read it.
function useArchive(bytes, name) {
  if (bytes !== page.sample && page.check.holdsNone(bytes.length)) {
    const words = `${name} is not an archive of these programs (${page.check.line(name, bytes.length)}). ` +
                  `It is not loaded: the programs go on with ${page.archive.name}.`;
    say(words);
    setStatus(words);
    return;
  }
  page.archive = { bytes, name, findings: new Map() };
  $('archive-name').textContent = name;
  $('archive-size').textContent = `(${bytes.length.toLocaleString('en')} bytes)`;
  $('archive-sample').hidden = bytes === page.sample;
  const line = page.check.line(name, bytes.length);
  const found = archiveFindings(null).length;
  const note = (line ? ` ${line}.` : '') +
    (found ? ` brim's check finds ${found === 1 ? 'a block' : `${found} blocks`} the programs cannot read as they are.` : '');
  clearMessage();
  if (page.run && !page.result) setStatus(`${name} is loaded for the next run; ${page.program} goes on with ${page.runArchive}.${note}`);
  else if (bytes !== page.sample || note) setStatus(`${name} is loaded.${note}`);
}

// What brim's archive check finds in the archive in use for `program` (null: both), as brim says it.
function archiveFindings(program) {
  const { bytes, findings } = page.archive;
  if (!findings.has(program)) findings.set(program, page.check.findings(bytes, program));
  return findings.get(program);
}

function setStatus(text) {
  $('status').textContent = text;
}

// The page's main message, over the screen area, in words that are never cut: what a person must
// read before going on (an archive refused). It stays until dismissed or the next run. `action`,
// if given, is { label, act } of a button beside OK.
function say(text, action = null) {
  $('message-text').textContent = text;
  $('message-action').hidden = !action;
  page.messageAction = action?.act ?? null;
  if (action) $('message-action').textContent = action.label;
  $('message').hidden = false;
  layout();
}

function clearMessage() {
  $('message').hidden = true;
  page.messageAction = null;
  layout();
}

// ---- the screen

function draw(rgba, frame) {
  context.putImageData(new ImageData(new Uint8ClampedArray(rgba), page.facts.width, page.facts.height), 0, 0);
  page.shownFrame = frame;
  $('frame-info').textContent = `frame ${frame} (${(frame / page.facts.frameRate).toFixed(2)} s)`;
  timeline.shown(frame);
  // After the machine has set its stack aside: the inspection calls into the module.
  if (page.run?.stepped) queueMicrotask(showInspection);
}

const inspectPanel = new InspectPanel($('inspector'));

// The Inspect panel follows the frame the page holds at.
function showInspection() {
  if (!inspectPanel.open) return;
  const run = page.run;
  if (!run?.module) return inspectPanel.clear('No run.');
  if (!run.stepped && !run.ended) return inspectPanel.clear('Pause to inspect the frame on screen.');
  inspectPanel.show(run.inspectSheet(), JSON.parse(run.inspectJson()));
}

function layout() {
  fitScreen(area, canvas, touchKeys, Boolean(page.run) && isTouchScreen(), $('ended'), $('message'));
}

// ---- runs

// An archive that fails brim's check for the program is refused, as brim run refuses it, with its
// first finding; Play anyway runs the program on it all the same (to see what it does with it).
function startRun(program, { anyway = false } = {}) {
  const { bytes, name } = page.archive;
  if (page.check.holdsNone(bytes.length, program)) {
    const words = `${name} holds none of the blocks ${program} reads (${page.check.line(name, bytes.length, program)}): ` +
                  'choose another archive.';
    say(words);
    setStatus(words);
    return;
  }
  const findings = archiveFindings(program);
  if (findings.length && !anyway) {
    const more = findings.length > 1 ? `, and ${findings.length - 1} more` : '';
    const words = `${name} does not hold what ${program} needs: ${findings[0]}${more}. ` +
                  `${program} is not run on it; Play anyway runs it all the same.`;
    say(words, { label: 'Play anyway', act: () => startRun(program, { anyway: true }) });
    setStatus(words);
    return;
  }
  page.run?.stop();
  page.input.releaseKeys();
  timeline.hold.stop();
  clearMessage();
  showWaiting(null);
  page.program = program;
  page.result = null;
  page.shownFrame = 0;
  page.runArchive = name;
  page.runNote = findings.length ? `played anyway: ${page.check.line(name, bytes.length, program) || findings[0]}` : '';
  for (const b of document.querySelectorAll('#menu button')) b.classList.toggle('current', b.dataset.program === program);
  $('ended').hidden = true;
  $('hint').hidden = true;
  canvas.classList.add('shown');
  // The address names the program, so it can be shared.
  history.replaceState(null, '', `${location.pathname}${location.search}#${program}`);
  page.settings.program = program;
  saveSettings(page.settings);
  launch(program, { archive: bytes, stepped: startStepped });
  layout();
  canvas.focus();  // keys go to the program, not to the menu button that was clicked
  for (const id of RUN_CONTROLS) $(id).disabled = false;
  $('record').disabled = !CanvasRecorder.supported();
  $('pause').textContent = startStepped ? 'Resume' : 'Pause';
  showRunStatus();
}

// A run of `program` made the page's: from its start, or (history, ring, replayTo) a seek's.
function launch(program, { archive, stepped, history, ring, replayTo }) {
  const run = new MachineRun({
    factory: PROGRAMS[program].factory(),
    wasm: page.modules[program],
    facts: page.facts,
    archive,
    draw,
    audio,
    stepped,
    onRetrace: (r) => page.input.retrace(r),
    history,
    ring: ring ?? new CheckpointRing(ringOptions),
    replayTo,
  });
  page.run = run;
  page.ending = run.run().then(
    (r) => finishRun(run, r),
    (e) => {
      // The machine's faults are C++ exceptions, which this build lets through uncaught: the
      // browser's console has what there is to say.
      console.error(`${program}: the machine stopped`, e);
      finishRun(run, { fault: 'a machine fault', frame: run.frame });
    },
  );
  return run;
}

// Shows frame `frame` of the branch on screen, held: any frame already played (a later one holds at
// the last played). The run goes on from where it holds, or from the nearest checkpoint before the
// frame when that is nearer, on the input it had, silent. With no checkpoint before it, or once the
// program has ended, a fresh instance starts from the beginning (or from that checkpoint). What the
// person does next makes a new branch. Resolves with the frame shown.
async function seekTo(frame) {
  const run = page.run;
  if (!run) return page.shownFrame;
  const to = Math.max(0, Math.min(Math.floor(frame), run.history.end));
  const checkpoint = run.ring.before(to);
  $('pause').textContent = 'Resume';
  if (run.canSeekHeld(to)) {
    const shown = await run.seekHeld(to, () => page.input.releaseKeys());
    showRunStatus();
    return shown;
  }
  run.stop();
  page.input.releaseKeys();
  page.result = null;
  $('ended').hidden = true;
  $('pause').disabled = false;
  const { history, ring } = run;
  const next = launch(page.program, { archive: run.archive, stepped: true, history, ring, replayTo: checkpoint ? 0 : to });
  layout();
  if (checkpoint) {
    await next.runTo(0);
    if (next !== page.run) return page.shownFrame;
    next.restore(checkpoint);
  }
  const shown = await next.seekAhead(to);
  showRunStatus();
  return shown;
}

function finishRun(run, result) {
  if (run !== page.run) return;
  page.result = result;
  page.input.releaseKeys();
  $('pause').disabled = true;
  $('pause').textContent = 'Pause';
  const { words, detail } = endWords(page.program, result);
  const note = page.runNote ? `; ${page.runNote}` : '';
  $('ended-text').textContent = words;
  $('ended-detail').textContent = `(${detail}${note})`;
  $('ended').hidden = false;
  layout();
  setStatus(`${words} (${detail}${note})`);
}

function stopRun() {
  if (recorder.recording) toggleRecording();  // what was recorded is saved, not lost with the run
  page.run?.stop();
  page.run = null;
  page.result = null;
  page.input.releaseKeys();
  timeline.hold.stop();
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
  showInspection();
}

// ---- a program opened by a link

// #titlemenu and #animscene open that program; it starts at the first click, tap or key, which
// also lets the browser start its sound, so none of the music is lost.
function openFromAddress() {
  const program = location.hash.slice(1);
  if (!(program in PROGRAMS) || !page.check) return false;
  if (page.program === program && page.run) return true;
  page.run?.stop();
  page.run = null;
  showWaiting(program);
  return true;
}

function showWaiting(program) {
  page.waiting = program;
  $('start').hidden = !program;
  if (!program) return;
  $('hint').hidden = true;
  canvas.classList.add('shown');  // black, with the words over it
  layout();
  $('start-text').textContent = startWords(program, isTouchScreen());
  setStatus(`${program}: ${$('start-text').textContent}`);
  $('start').focus();
}

// The keys a person presses to start: any but those that move the focus or are the browser's, and
// Esc, which browsers do not count as a gesture that may start sound.
const NOT_A_START = new Set(['Tab', 'Escape', 'ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight', 'AltLeft',
                             'AltRight', 'MetaLeft', 'MetaRight', 'F5', 'F11', 'F12']);

function startWaiting(e) {
  if (!page.waiting || (e.type === 'keydown' && (NOT_A_START.has(e.code) || e.ctrlKey || e.altKey || e.metaKey))) return;
  e.preventDefault();  // the key that starts the run is not the program's
  startRun(page.waiting);
}

// ---- the keyboard pointer

function setKeyboardPointer(on) {
  page.input.keyboardPointer.setOn(on);
  $('pointer-keys').setAttribute('aria-pressed', String(on));
  if (page.settings.keyboardPointer !== on) {
    page.settings.keyboardPointer = on;
    saveSettings(page.settings);
    setStatus(on ? 'Keyboard pointer on: the arrow keys move the pointer and Space clicks; F8 or P turns it off.'
      : 'Keyboard pointer off: the arrow keys and Space go to the program.');
  }
  if (page.run) canvas.focus();
}

// ---- saving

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
    startSound();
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

// Browsers allow sound only after the user did something; at the music player's rate, so that the
// context need not resample (before the modules are in, at the browser's own).
function startSound() {
  audio.start(page.facts?.sampleRate);
}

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
$('pointer-keys').addEventListener('click', () => setKeyboardPointer(!page.input.keyboardPointer.on));
$('start').addEventListener('click', startWaiting);
$('message-close').addEventListener('click', clearMessage);
$('message-action').addEventListener('click', () => page.messageAction?.());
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
// The screen area has the height the rest leaves it: the picture is fitted again when the status's
// words, the timeline or the Inspect panel take more or less of it.
const aroundArea = new ResizeObserver(layout);
for (const e of [document.querySelector('header'), document.querySelector('footer'), $('timeline-bar'), $('inspector')]) {
  aroundArea.observe(e);
}
window.addEventListener('hashchange', openFromAddress);
window.addEventListener('pointerdown', startSound, { capture: true });
window.addEventListener('keydown', startSound, { capture: true });
window.addEventListener('keydown', startWaiting);

const ready = load().catch((e) => {
  setStatus(`The page could not load: ${e.message}`);
  throw e;
});

const timeline = new PageTimeline({ page, seek: seekTo, showInspection });
$('inspect').addEventListener('click', () => {
  inspectPanel.setOpen(!inspectPanel.open);
  $('inspect').setAttribute('aria-pressed', String(inspectPanel.open));
  showInspection();
  layout();
});

window.brimPage = testHooks({ page, ready, setPaused, context, audio, pause: $('pause'), seek: seekTo, timeline });
