// What a person does, to the program: the keyboard while the screen has focus (Tab, F5, F11, F12
// and shortcuts with Ctrl, Alt or Meta stay the browser's; F is fullscreen), the mouse over the
// picture, the touch keys and a gamepad.
import { GamepadInput } from './page_gamepad.js';
import { pcScanCode } from './pc_scan_codes.js';

const WIDTH = 320;
const HEIGHT = 200;
const BROWSER_KEYS = new Set(['Tab', 'F5', 'F11', 'F12']);

export class PageInput {
  // run(): the MachineRun that takes input now, or null; fullscreen(): toggles it.
  constructor({ canvas, touchKeys, run, fullscreen }) {
    this.canvas = canvas;
    this.run = run;
    this.fullscreen = fullscreen;
    this.held = new Set();
    canvas.addEventListener('keydown', (e) => this.onKey(e, true));
    canvas.addEventListener('keyup', (e) => this.onKey(e, false));
    canvas.addEventListener('blur', () => this.releaseKeys());
    window.addEventListener('blur', () => this.releaseKeys());
    for (const type of ['pointermove', 'pointerdown', 'pointerup']) canvas.addEventListener(type, (e) => this.onPointer(e));
    canvas.addEventListener('pointerdown', (e) => {
      canvas.setPointerCapture(e.pointerId);
      canvas.focus();
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    for (const k of touchKeys) this.wireTouchKey(k, Number(k.dataset.code));
    this.gamepad = new GamepadInput({
      key: (code, down) => this.setKey(code, down),
      pointer: () => this.run()?.mouse ?? { x: 160, y: 100, buttons: 0 },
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
  }

  onKey(e, down) {
    if (BROWSER_KEYS.has(e.code)) return;
    if ((e.ctrlKey || e.altKey || e.metaKey) && !['ControlLeft', 'AltLeft'].includes(e.code)) return;
    if (e.code === 'KeyF') {
      e.preventDefault();
      if (down && !e.repeat) this.fullscreen();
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
    const x = Math.floor(((e.clientX - r.left) * WIDTH) / r.width);
    const y = Math.floor(((e.clientY - r.top) * HEIGHT) / r.height);
    run.setMouse(Math.min(Math.max(x, 0), WIDTH - 1), Math.min(Math.max(y, 0), HEIGHT - 1),
                 (e.buttons & 1 ? 1 : 0) | (e.buttons & 2 ? 2 : 0));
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
