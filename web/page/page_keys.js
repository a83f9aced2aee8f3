// What a person does, to the program: the keyboard while the screen has focus (Tab, F5, F11, F12
// and shortcuts with Ctrl, Alt or Meta stay the browser's; F is fullscreen, F8 and P the keyboard
// pointer, comma and full stop the timeline's back and forward), the mouse over the picture, the
// touch keys and a gamepad.
import { GamepadInput } from './page_gamepad.js';
import { clampPointer } from './page_module.js';
import { KeyboardPointer, TOGGLE_KEYS } from './page_pointer_keys.js';
import { pcScanCode } from './pc_scan_codes.js';

const BROWSER_KEYS = new Set(['Tab', 'F5', 'F11', 'F12']);

export class PageInput {
  // facts: the machine's (page_module.js); run(): the MachineRun that takes input now, or null;
  // fullscreen(): toggles it; pointerKeys(): toggles the keyboard pointer; timelineKey(e, down):
  // takes the timeline's keys (true if it did); blurred(): the screen lost the focus.
  constructor({ facts, canvas, touchKeys, run, fullscreen, pointerKeys, timelineKey, blurred }) {
    this.facts = facts;
    this.canvas = canvas;
    this.run = run;
    this.fullscreen = fullscreen;
    this.toggleKeyboardPointer = pointerKeys;
    this.timelineKey = timelineKey;
    this.held = new Set();
    this.keyboardPointer = new KeyboardPointer({ facts, run });
    canvas.addEventListener('keydown', (e) => this.onKey(e, true));
    canvas.addEventListener('keyup', (e) => this.onKey(e, false));
    canvas.addEventListener('blur', () => {
      this.releaseKeys();
      blurred();
    });
    window.addEventListener('blur', () => this.releaseKeys());
    for (const type of ['pointermove', 'pointerdown', 'pointerup']) canvas.addEventListener(type, (e) => this.onPointer(e));
    canvas.addEventListener('pointerdown', (e) => {
      canvas.setPointerCapture(e.pointerId);
      canvas.focus();
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    for (const k of touchKeys) this.wireTouchKey(k, Number(k.dataset.code));
    this.gamepad = new GamepadInput({
      facts,
      key: (code, down) => this.setKey(code, down),
      pointer: () => this.run()?.mouse ?? { x: facts.width / 2, y: facts.height / 2, buttons: 0 },
      setPointer: (x, y, buttons) => this.run()?.setMouse(x, y, buttons),
    });
  }

  setKey(code, down) {
    const run = this.run();
    if (!run || this.held.has(code) === down) return;  // the KeyTable holds states, not typed keys
    if (down) this.held.add(code);
    else this.held.delete(code);
    run.key(code, down);
  }

  releaseKeys() {
    for (const code of this.held) this.run()?.key(code, false);
    this.held.clear();
    this.keyboardPointer.release();
  }

  // At each retrace of the run (MachineRun's onRetrace).
  retrace(run) {
    this.keyboardPointer.retrace(run);
  }

  onKey(e, down) {
    if (BROWSER_KEYS.has(e.code)) return;
    if ((e.ctrlKey || e.altKey || e.metaKey) && !['ControlLeft', 'AltLeft'].includes(e.code)) return;
    if (this.timelineKey(e, down)) return;
    if (e.code === 'KeyF' || TOGGLE_KEYS.has(e.code)) {
      e.preventDefault();
      if (down && !e.repeat) (e.code === 'KeyF' ? this.fullscreen : this.toggleKeyboardPointer)();
      return;
    }
    if (this.run() && this.keyboardPointer.key(e.code, down)) {
      e.preventDefault();
      return;
    }
    const code = pcScanCode(e.code);
    if (!code || !this.run()) return;
    e.preventDefault();
    if (!e.repeat) this.setKey(code, down);
  }

  onPointer(e) {
    const run = this.run();
    if (!run) return;
    const r = this.canvas.getBoundingClientRect();
    const { width, height } = this.facts;
    const p = clampPointer(this.facts, Math.floor(((e.clientX - r.left) * width) / r.width),
                           Math.floor(((e.clientY - r.top) * height) / r.height));
    run.setMouse(p.x, p.y, (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0));
  }

  // Held while the finger is on it; the focus stays on the screen.
  wireTouchKey(k, code) {
    const up = () => {
      k.classList.remove('down');
      this.setKey(code, false);
    };
    k.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      k.setPointerCapture(e.pointerId);
      k.classList.add('down');
      this.setKey(code, true);
    });
    k.addEventListener('pointerup', up);
    k.addEventListener('pointercancel', up);
    k.addEventListener('click', (e) => {
      if (e.detail !== 0) return;  // pressed from the keyboard: a tap
      this.setKey(code, true);
      this.setKey(code, false);
    });
  }
}
