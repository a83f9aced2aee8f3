// A gamepad (the Gamepad API's standard mapping) as the PC's keys and mouse: A is Enter, B is Esc,
// the left stick moves the pointer and either shoulder button is the left mouse button. Browsers
// give no events for a pad's buttons, so it is read at every animation frame while one is there.
import { clampPointer } from './page_module.js';

const A = 0;
const B = 1;
const SHOULDERS = [4, 5];
const DEAD_ZONE = 0.2;
const PIXELS_PER_REFRESH = 4;  // the pointer's speed with the stick all the way over

export class GamepadInput {
  // facts: the machine's (page_module.js); key(code, down); pointer() -> {x, y, buttons};
  // setPointer(x, y, buttons)
  constructor({ facts, key, pointer, setPointer }) {
    this.facts = facts;
    this.key = key;
    this.pointer = pointer;
    this.setPointer = setPointer;
    this.held = { enter: false, esc: false, left: false };
    this.carry = { x: 0, y: 0 };
    this.polling = false;
    window.addEventListener('gamepadconnected', () => this.start());
  }

  start() {
    if (this.polling) return;
    this.polling = true;
    requestAnimationFrame(() => this.poll());
  }

  pad() {
    for (const p of navigator.getGamepads?.() ?? []) if (p && p.connected !== false) return p;
    return null;
  }

  poll() {
    const pad = this.pad();
    if (!pad) {
      this.polling = false;
      return;
    }
    const pressed = (i) => Boolean(pad.buttons[i]?.pressed);
    this.change('enter', 0x1c, pressed(A));
    this.change('esc', 0x01, pressed(B));
    const left = SHOULDERS.some(pressed);
    const dx = this.axis(pad.axes[0]);
    const dy = this.axis(pad.axes[1]);
    if (dx || dy || left !== this.held.left) {
      const p = this.pointer();
      this.carry.x += dx * PIXELS_PER_REFRESH;
      this.carry.y += dy * PIXELS_PER_REFRESH;
      const mx = Math.trunc(this.carry.x);
      const my = Math.trunc(this.carry.y);
      this.carry.x -= mx;
      this.carry.y -= my;
      const { x, y } = clampPointer(this.facts, p.x + mx, p.y + my);
      this.setPointer(x, y, (p.buttons & ~1) | (left ? 1 : 0));
      this.held.left = left;
    }
    requestAnimationFrame(() => this.poll());
  }

  axis(v) {
    return Math.abs(v ?? 0) < DEAD_ZONE ? 0 : v;
  }

  change(name, code, down) {
    if (this.held[name] === down) return;
    this.held[name] = down;
    this.key(code, down);
  }
}
