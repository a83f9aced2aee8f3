// ◀ or ▶ held, by a pointer on it or by the page's key for it: one frame at once, as a press, then
// after a moment on through the run at REWIND_SPEED times the machine's pace, as brim's window
// rewinds. Each step is a seek started at a display frame once the one before has landed, so the
// picture follows and seeks never pile up; a slow seek makes the next step longer, up to
// MAX_STRIDE. Back it stops at the first frame, forward at the last of the branch already played
// (a seek is silent, so no music plays meanwhile). Let go, cancelled, the page hidden or the focus
// lost, it stops; the run stays held where it got to.
export const HOLD_DELAY_MS = 300;
export const REWIND_SPEED = 4;
export const MAX_STRIDE = 16;
// Keys no program here reads and browsers leave alone, taken by the page: they never reach the
// program, nor the input kept.
export const HOLD_KEYS = { Comma: -1, Period: 1 };

export class TimelineHold {
  // frame(): the frame shown; last(): the last frame of the branch kept; rate(): the machine's frames
  // a second; press(direction): one frame back or forward, as a press of the button; go(frame): a
  // seek; busy(): a seek is under way.
  constructor({ frame, last, rate, press, go, busy }) {
    Object.assign(this, { frame, last, rate, press, go, busy });
    this.direction = 0;   // -1 back, 1 forward, 0 not held
    this.by = null;       // what holds it: a pointer or a key
    this.reached = [];    // the frames shown since it began, in turn
    this.began = 0;
    this.lastStep = 0;    // when the last step was started
    this.owed = 0;        // the frames due by the clock and not yet gone
  }

  // Held by `by`; true if this began a hold (one at a time).
  start(direction, by) {
    if (this.direction !== 0) return false;
    this.direction = direction;
    this.by = by;
    this.reached = [];
    this.began = performance.now();
    this.lastStep = this.began + HOLD_DELAY_MS;
    this.owed = 0;
    this.landing(this.press(direction));
    requestAnimationFrame((t) => this.tick(t));
    return true;
  }

  // Let go by `by` (any, if not given).
  stop(by) {
    if (this.direction === 0 || (by !== undefined && by !== this.by)) return;
    this.direction = 0;
    this.by = null;
  }

  landing(promise) {
    Promise.resolve(promise).then(() => this.reached.push(this.frame()), () => {});
  }

  tick(now) {
    if (this.direction === 0) return;
    if (now >= this.began + HOLD_DELAY_MS && !this.busy()) {
      const frame = this.frame();
      // The frames owed since the last step, their fraction kept for the next.
      this.owed = Math.min(MAX_STRIDE, this.owed + ((now - this.lastStep) * REWIND_SPEED * this.rate()) / 1000);
      const stride = Math.max(1, Math.floor(this.owed));
      this.owed = Math.max(0, this.owed - stride);
      const to = this.direction < 0 ? Math.max(0, frame - stride) : Math.min(this.last(), frame + stride);
      if (to === frame) {
        this.stop();
        return;
      }
      this.lastStep = now;
      this.landing(this.go(to));
    }
    requestAnimationFrame((t) => this.tick(t));
  }
}
