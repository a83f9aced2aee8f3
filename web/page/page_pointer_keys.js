// The keyboard pointer, for people without a mouse: while it is on, the arrow keys move the
// program's pointer and Space holds its left button; the program's own keys (Esc, Enter) stay its
// own. It is off until turned on, by F8 or P (as in brim's window) or the page's control. It moves
// once a machine frame, at the retrace, by the window's rule: each press of an arrow moves it one
// pixel, however short; an arrow held HOLD_FRAMES frames moves it on, one pixel a frame, then one
// more each STEP_FRAMES frames it stays down, up to TOP_SPEED. So a stepped run moves it exactly.
import { clampPointer } from './page_module.js';

export const TOGGLE_KEYS = new Set(['F8', 'KeyP']);
export const BUTTON_KEY = 'Space';
export const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
export const HOLD_FRAMES = 16;
export const STEP_FRAMES = 6;
export const TOP_SPEED = 6;

export class KeyboardPointer {
  // facts: the machine's (page_module.js); run(): the MachineRun that takes input now, or null.
  constructor({ facts, run }) {
    this.facts = facts;
    this.run = run;
    this.on = false;
    this.held = new Set();   // the arrows down now
    this.taps = new Map();   // arrow -> presses since the last retrace
    this.framesHeld = 0;     // retraces since an arrow went down with none held before
    this.button = false;
  }

  setOn(on) {
    if (!on) this.release();
    this.on = on;
  }

  // Takes the key when it is the pointer's: true if it did.
  key(code, down) {
    if (!this.on) return false;
    if (code in ARROWS) {
      if (down && !this.held.has(code)) {
        if (this.held.size === 0) this.framesHeld = 0;
        this.held.add(code);
        this.taps.set(code, (this.taps.get(code) ?? 0) + 1);
      } else if (!down) {
        this.held.delete(code);
      }
      return true;
    }
    if (code === BUTTON_KEY) {
      this.setButton(down);
      return true;
    }
    return false;
  }

  setButton(down) {
    const run = this.run();
    if (this.button === down || !run) return;
    this.button = down;
    const { x, y, buttons } = run.mouse;
    run.setMouse(x, y, down ? buttons | 1 : buttons & ~1);
  }

  // At each retrace of `run`, before it takes the mouse.
  retrace(run) {
    const held = this.held.size > 0;
    const speed = held && this.framesHeld >= HOLD_FRAMES
      ? Math.min(1 + Math.floor((this.framesHeld - HOLD_FRAMES) / STEP_FRAMES), TOP_SPEED) : 0;
    if (held) ++this.framesHeld;
    let dx = 0;
    let dy = 0;
    for (const [code, [x, y]] of Object.entries(ARROWS)) {
      const moves = Math.max(this.taps.get(code) ?? 0, this.held.has(code) ? speed : 0);
      dx += x * moves;
      dy += y * moves;
    }
    this.taps.clear();
    if (!dx && !dy) return;
    const p = clampPointer(this.facts, run.mouse.x + dx, run.mouse.y + dy);
    run.setMouse(p.x, p.y, run.mouse.buttons);
  }

  // The screen lost the focus, or the run changed: nothing stays held.
  release() {
    this.held.clear();
    this.taps.clear();
    this.setButton(false);
  }
}
