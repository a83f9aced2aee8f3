// The timeline under the picture: one frame back and forward (held, on through the run:
// timeline_hold.js), and a slider over every frame of the branch on screen already played. Each of
// them holds the run (a seek, page.js); Resume plays on from the frame shown, and what the person
// does then is a new branch.
import { HOLD_KEYS, TimelineHold } from './timeline_hold.js';

const $ = (id) => document.getElementById(id);

export class PageTimeline {
  // page: the page's state; seek(frame): the page's seek; showInspection(): the Inspect panel
  // follows the frame held at.
  constructor({ page, seek, showInspection }) {
    this.page = page;
    this.seek = seek;
    this.showInspection = showInspection;
    this.slider = $('timeline');
    this.busy = false;     // a seek is under way
    this.wanted = null;    // the frame the slider was dragged to meanwhile
    this.slider.addEventListener('input', () => this.go(Number(this.slider.value)));
    this.hold = new TimelineHold({
      frame: () => this.page.shownFrame,
      last: () => this.page.run?.history.end ?? 0,
      rate: () => this.page.facts.frameRate,
      press: (direction) => (direction < 0 ? this.go(this.page.shownFrame - 1) : this.forward()),
      go: (frame) => this.go(frame),
      busy: () => this.busy || !this.page.run,
    });
    for (const [id, direction] of [['step-back', -1], ['step-forward', 1]]) this.wireHold($(id), direction);
    // The keys work on the timeline's controls too (on the screen, page_keys.js hands them here).
    for (const type of ['keydown', 'keyup']) $('timeline-bar').addEventListener(type, (e) => this.key(e, type === 'keydown'));
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) this.hold.stop();
    });
    window.addEventListener('blur', () => this.hold.stop());
  }

  // A pointer holds the button until it is let go or cancelled, wherever it has gone meanwhile. The
  // focus stays where it was, so the screen keeps the keys.
  wireHold(button, direction) {
    button.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      this.hold.start(direction, `pointer ${e.pointerId}`);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(type, (e) => this.hold.stop(`pointer ${e.pointerId}`));
    }
    button.addEventListener('contextmenu', (e) => e.preventDefault());
    // Enter or Space on the button, or a screen reader's press: one frame.
    button.addEventListener('click', (e) => {
      if (e.detail === 0) this.hold.press(direction);
    });
  }

  // The page's hold keys (HOLD_KEYS): true if `e` was one, which then goes no further.
  key(e, down) {
    const direction = HOLD_KEYS[e.code];
    if (!direction || e.ctrlKey || e.altKey || e.metaKey) return false;
    e.preventDefault();
    if (!down) this.hold.stop(`key ${e.code}`);
    else if (!e.repeat && this.page.run) this.hold.start(direction, `key ${e.code}`);
    return true;
  }

  // Seeks one after the other: while one is under way only the last frame asked for is kept.
  async go(frame) {
    if (!this.page.run) return;
    this.wanted = Math.max(0, frame);
    if (this.busy) return;
    this.busy = true;
    try {
      while (this.wanted !== null) {
        const to = this.wanted;
        this.wanted = null;
        await this.seek(to);
      }
    } finally {
      this.busy = false;
    }
    this.held();
  }

  // The next frame of the kept branch, or with the person's new input (or past the end) a live one.
  async forward() {
    const run = this.page.run;
    if (!run || this.busy) return;
    $('pause').textContent = 'Resume';
    if (run.ended) return;
    this.busy = true;
    try {
      await run.stepForward();
    } finally {
      this.busy = false;
    }
    this.held();
  }

  held() {
    this.shown(this.page.shownFrame);
    this.showInspection();
  }

  // A frame was drawn: the slider reaches to the last frame played and stands at it.
  shown(frame) {
    const last = this.page.run?.history.end ?? 0;
    this.slider.max = String(Math.max(last, frame));
    if (!this.busy) this.slider.value = String(frame);
    $('timeline-text').textContent = `${frame} / ${Math.max(last, frame)}`;
  }
}
