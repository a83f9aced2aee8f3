// One run of one program in a fresh instance of its WebAssembly module (page_run.cpp), and its pace.
//
// Paced, the machine shows the frames that are due by the display's clock at the machine's frame
// rate: each requestAnimationFrame lets it run until its virtual clock has caught up, whatever the
// display's own rate. Stepped, it runs only as far as step() asks, for tests and for a person who
// pauses.
//
// The input the machine takes is kept in an InputHistory. A run made with `replayTo` takes the
// history's input instead of the person's up to that frame and holds there, throwing away the
// music of the frames it ran through: that is a seek (page_timeline.js). Every so many frames of
// the branch on screen the run holds for a moment while a CheckpointRing copies its memory
// (machine_state.js); a seek puts the nearest checkpoint back and replays only the frames after it.
import { CheckpointRing } from './checkpoint_ring.js';
import { InputHistory } from './input_history.js';
import { heldState, keptPages, restoreHeld } from './machine_state.js';
import { startModule } from './page_module.js';

const MAX_LAG_FRAMES = 35;  // further behind than this (a hidden tab, a slow machine), the clock is let go

export class MachineRun {
  // factory: the module's create function; wasm: its compiled WebAssembly.Module; facts: the
  // machine's (page_module.js); draw(rgba, frame) shows a frame; audio: a PageAudio;
  // onRetrace(run, frame), if given, is called at each vertical retrace before the machine takes
  // the keys and the mouse; history: the InputHistory to keep to (a new one if none); ring: the
  // CheckpointRing of that history's branch (a new one if none); replayTo: run on the history's
  // input to the end of that frame and hold there, silent.
  constructor({ factory, wasm, facts, archive, draw, audio, stepped, onRetrace, history, ring, replayTo = -1 }) {
    this.facts = facts;
    this.factory = factory;
    this.wasm = wasm;
    this.archive = archive;
    this.draw = draw;
    this.audio = audio;
    this.stepped = stepped;
    this.onRetrace = onRetrace;
    this.target = 0;        // stepped: the frame to stop at
    this.due = 1;           // paced: the frame the display's clock has reached
    this.clockStart = null;
    this.frame = 0;         // the last frame shown
    this.ended = false;
    this.stopped = false;
    this.resumeMachine = null;  // set while the machine waits for its turn
    this.stepWaiters = [];
    this.keys = [];
    this.changedKeys = new Set();
    this.mouse = { x: facts.width / 2, y: facts.height / 2, buttons: 0 };
    this.pressed = 0;   // buttons pressed and released since the host last asked
    this.released = 0;
    this.module = null;
    this.history = history ?? new InputHistory();
    this.ring = ring ?? new CheckpointRing();
    this.archiveAt = 0;     // where the archive lies in the module's memory
    this.replayTo = -1;     // the last retrace whose input comes from the history
    this.seeking = false;   // the music rendered up to the next hold is thrown away
    this.retraceAt = 0;     // the retrace whose input is being taken
    this.retraceKeys = [];
    this.replayKeys = [];
    if (replayTo >= 0) this.seekAhead(replayTo);
  }

  // Runs on the history's input to the end of `frame` (no further than the history reaches) and
  // holds there, silent; resolves with the frame shown.
  seekAhead(frame) {
    const to = Math.min(frame, this.history.end);
    this.replayTo = to;
    if (to > this.frame || !this.module) this.seeking = true;
    return this.runTo(to);
  }

  // One frame on: the kept branch's next while the person has given no input of their own since
  // (keys, buttons, the pointer moved), else live, which starts a new branch.
  stepForward() {
    const next = this.frame + 1;
    if (next <= this.history.end && !this.inputPending(next)) return this.seekAhead(next);
    return this.step(1);
  }

  inputPending(retrace) {
    const FIELDS = 0xFFFFF;  // x, y and the buttons held
    return this.keys.length > 0 || this.pressed !== 0 || this.released !== 0 ||
           this.mouseWord() !== (this.history.mouseAt(retrace, this.mouseWord()) & FIELDS);
  }

  replaying(retrace) {
    return retrace <= this.replayTo;
  }

  // Resolves with { code, frame } when the program ends; rejects when the machine stops on a fault.
  async run() {
    const hooks = {
      // 1: show the frame and hold; 2: hold for a checkpoint only; 0: run on.
      frameShown: (frame) => {
        this.frame = frame;
        if (this.stepped ? frame >= this.target : frame >= this.due) return 1;
        return this.ring.due(frame) ? 2 : 0;
      },
      wait: (rgba, frame) => this.wait(rgba, frame),
      // The music rendered since the last call (the module renders a seek's frames silent).
      samples: (at, count) => this.playSamples(at, count),
      holdsAt: (frame) => this.stepped && frame >= this.target,
      // True while a seek runs through the frame: its music is thrown away in the module.
      retrace: (frame) => {
        this.retraceAt = frame;
        this.retraceKeys = [];
        if (!this.replaying(frame)) {
          this.onRetrace?.(this, frame);
          return false;
        }
        this.replayKeys = this.history.keysAt(frame).slice();
        return this.seeking;
      },
      // The host asks until there is no more (-1), once a retrace. A key changes at most once a
      // retrace, so a tap shorter than a frame (a touch key's) is still seen for one.
      nextKey: () => {
        if (this.replaying(this.retraceAt)) return this.replayKeys.shift() ?? -1;
        const code = this.liveKey();
        if (code >= 0) this.retraceKeys.push(code);
        return code;
      },
      // Once a retrace, after the keys; a click between two asks is handed over by its press and
      // release. The live input of a retrace is kept here, whole.
      mouse: () => {
        if (this.replaying(this.retraceAt)) {
          const m = this.history.mouseAt(this.retraceAt, this.mouseWord());
          // Where the seek holds, the pointer is where the machine has it.
          if (this.retraceAt === this.replayTo) this.mouse = { x: m & 0x1FF, y: (m >> 9) & 0x1FF, buttons: (m >> 18) & 3 };
          return m;
        }
        const m = this.mouseWord() | (this.pressed << 20) | (this.released << 22);
        this.pressed = 0;
        this.released = 0;
        // Live input at a retrace already kept starts a new branch from the frame before it.
        if (this.retraceAt <= this.history.end) this.ring.cut(this.retraceAt - 1);
        this.history.record(this.retraceAt, this.retraceKeys, m);
        return m;
      },
    };
    this.module = await startModule(this.factory, this.wasm, hooks);
    const m = this.module;
    this.rate = this.facts.frameRate;
    this.sampleRate = this.facts.sampleRate;
    const at = m._malloc(this.archive.length);
    m.HEAPU8.set(this.archive, at);
    this.archiveAt = at;
    try {
      const code = await m.ccall('web_run', 'number', ['number', 'number'], [at, this.archive.length], { async: true });
      return { code, frame: m._web_frame() };
    } finally {
      this.ended = true;
      if (!this.stopped) {
        this.draw(this.rgba(m._web_frame_rgba()), m._web_frame());
        this.playSamples(m._web_samples(), m._web_sample_count());
      }
      this.frame = m._web_frame();
      this.releaseStepWaiters();
    }
  }

  liveKey() {
    const k = this.keys[0];
    if (k === undefined || this.changedKeys.has(k.code)) {
      this.changedKeys.clear();
      return -1;
    }
    this.keys.shift();
    this.changedKeys.add(k.code);
    return k.code | (k.down ? 0x100 : 0);
  }

  mouseWord() {
    return this.mouse.x | (this.mouse.y << 9) | (this.mouse.buttons << 18);
  }

  // A hold: for a frame to show (rgba), or only for a checkpoint (rgba 0). A checkpoint is taken
  // once the machine has set its stack aside, before anything else the page does at the hold.
  wait(rgba, frame) {
    const checkpoint = this.ring.due(frame);
    if (!rgba) {
      return new Promise((resolve) => {
        this.resumeMachine = resolve;
        queueMicrotask(() => {
          this.keepCheckpoint(frame);
          if (this.resumeMachine === resolve && !this.stopped) this.go();
        });
      });
    }
    if (checkpoint) queueMicrotask(() => this.keepCheckpoint(frame));
    this.draw(this.rgba(rgba), frame);
    this.seeking = false;
    return new Promise((resolve) => {
      this.resumeMachine = resolve;
      if (this.stepped) this.releaseStepWaiters();
      this.schedule();
    });
  }

  keepCheckpoint(frame) {
    if (this.stopped || !this.resumeMachine || this.frame !== frame || !this.ring.due(frame)) return;
    const m = this.module;
    const archive = { at: this.archiveAt, length: this.archive.length };
    this.ring.take(frame, m.HEAPU8, keptPages(m, archive), { ...heldState(m), archiveAt: this.archiveAt });
  }

  // Whether seekHeld() reaches `frame`: held, and either at or before it or past a checkpoint before it.
  canSeekHeld(frame) {
    return this.held() && (frame >= this.frame || Boolean(this.ring.before(frame)));
  }

  // Seeks to `frame` from where the run holds, or from the nearest checkpoint before it when that is
  // nearer (beforeRestore() is called first then); resolves with the frame shown.
  seekHeld(frame, beforeRestore = () => {}) {
    const checkpoint = this.ring.before(frame);
    if (checkpoint && (frame < this.frame || checkpoint.frame > this.frame)) {
      beforeRestore();
      this.restore(checkpoint);
    }
    return this.seekAhead(frame);
  }

  // Whether the machine waits for its turn, so that a checkpoint can be put back.
  held() {
    return Boolean(this.resumeMachine) && !this.ended && !this.stopped;
  }

  // The run as it stood at `checkpoint` (one of this.ring's), held there; a seek then replays on
  // from it. The person's input not yet handed over goes, as a fresh run would have none.
  restore(checkpoint) {
    // The checkpoint leaves the archive's pages out: this instance must hold it where that one did.
    if (checkpoint.state.archiveAt !== this.archiveAt) throw new Error('the checkpoint is of a run with its archive elsewhere');
    restoreHeld(this.module, checkpoint);
    this.ring.restoredFrom = checkpoint.frame;
    this.frame = checkpoint.frame;
    this.keys = [];
    this.changedKeys.clear();
    this.pressed = 0;
    this.released = 0;
  }

  // The machine where the run holds, as `brim inspect --json` writes it (page_run.cpp).
  inspectJson() {
    return this.module.UTF8ToString(this.module._web_inspect_json());
  }

  // The same as `brim inspect --png` draws it: { width, height, rgb }.
  inspectSheet() {
    const m = this.module;
    const at = m._web_inspect_sheet();
    const width = m._web_inspect_sheet_width();
    const height = m._web_inspect_sheet_height();
    return { width, height, rgb: m.HEAPU8.slice(at, at + width * height * 3) };
  }

  // The frame at `at` in the module's memory.
  rgba(at) {
    return this.module.HEAPU8.subarray(at, at + this.facts.width * this.facts.height * 4);
  }

  playSamples(at, count) {
    if (count > 0) this.audio?.play(this.module.HEAP16.subarray(at >> 1, (at >> 1) + count), this.sampleRate);
  }

  schedule() {
    if (this.stopped || !this.resumeMachine) return;
    if (this.stepped) {
      if (this.target > this.frame) this.go();
      return;
    }
    requestAnimationFrame((now) => this.tick(now));
  }

  tick(now) {
    if (this.stopped || this.stepped || !this.resumeMachine) return;
    if (this.clockStart === null) this.clockStart = now - (this.frame * 1000) / this.rate;
    this.due = Math.floor(((now - this.clockStart) * this.rate) / 1000);
    if (this.due > this.frame + MAX_LAG_FRAMES) {
      this.clockStart = now - ((this.frame + 1) * 1000) / this.rate;
      this.due = this.frame + 1;
    }
    if (this.due > this.frame) this.go();
    else requestAnimationFrame((t) => this.tick(t));
  }

  go() {
    const resume = this.resumeMachine;
    this.resumeMachine = null;
    resume();
  }

  releaseStepWaiters() {
    const waiters = this.stepWaiters;
    this.stepWaiters = [];
    for (const w of waiters) w(this.frame);
  }

  // Runs until frame `frame` is shown (or the program ends), then holds; resolves with the frame shown.
  runTo(frame) {
    this.stepped = true;
    this.target = frame;
    if (this.ended || (this.resumeMachine && this.frame >= frame)) return Promise.resolve(this.frame);
    const p = new Promise((resolve) => this.stepWaiters.push(resolve));
    this.schedule();
    return p;
  }

  step(frames) {
    return this.runTo(this.frame + frames);
  }

  pause() {
    this.stepped = true;
    this.target = this.frame;
  }

  resume() {
    if (!this.stepped) return;
    this.stepped = false;
    this.clockStart = null;
    this.due = this.frame + 1;
    this.schedule();
  }

  // Abandons the run: the machine never gets another turn and the instance is let go.
  stop() {
    this.stopped = true;
    this.resumeMachine = null;
    this.releaseStepWaiters();
  }

  key(code, down) {
    this.keys.push({ code, down });
  }

  setMouse(x, y, buttons) {
    const was = this.mouse.buttons;
    this.pressed |= buttons & ~was;
    this.released |= was & ~buttons;
    this.mouse = { x, y, buttons };
  }
}
