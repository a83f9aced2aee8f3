// The keyboard pointer, for people without a mouse: while it is on, the arrow keys move the
// program's pointer and Space holds its left button; the program's own keys (Esc, Enter) stay its
// own. It is off until turned on, by its key (P) or the page's control. It moves once a machine
// frame, so a run stepped by a test moves it exactly: a press moves it one pixel at the next
// retrace (however short the press), a key held longer moves it faster.
import { clampPointer } from './page_module.js';

export const TOGGLE_KEY = 'KeyP';
export const BUTTON_KEY = 'Space';
export const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
export const SLOW_FRAMES = 8;  // frames a key moves one pixel a frame before it speeds up
export const FAST_PIXELS = 3;  // pixels a frame after that

export class KeyboardPointer {
  // facts: the machine's (page_module.js); run(): the MachineRun that takes input now, or null.
  constructor({ facts, run }) {
    this.facts = facts;
    this.run = run;
    this.on = false;
    this.held = new Map();     // arrow -> frames it has been held
    this.pressed = new Set();  // arrows pressed since the last retrace: each moves at least once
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
        this.held.set(code, 0);
        this.pressed.add(code);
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
    let dx = 0;
    let dy = 0;
    for (const code of new Set([...this.held.keys(), ...this.pressed])) {
      const frames = this.held.get(code) ?? 0;
      const pixels = frames >= SLOW_FRAMES ? FAST_PIXELS : 1;
      dx += ARROWS[code][0] * pixels;
      dy += ARROWS[code][1] * pixels;
      if (this.held.has(code)) this.held.set(code, frames + 1);
    }
    this.pressed.clear();
    if (!dx && !dy) return;
    const p = clampPointer(this.facts, run.mouse.x + dx, run.mouse.y + dy);
    run.setMouse(p.x, p.y, run.mouse.buttons);
  }

  // The screen lost the focus, or the run changed: nothing stays held.
  release() {
    this.held.clear();
    this.pressed.clear();
    this.setButton(false);
  }
}
