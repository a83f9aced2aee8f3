// The timeline under the picture: one frame back and forward, and a slider over every frame of the
// branch on screen already played. Each of them holds the run (a seek, page.js); Resume plays on
// from the frame shown, and what the person does then is a new branch.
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
    $('step-back').addEventListener('click', () => this.go(this.page.shownFrame - 1));
    $('step-forward').addEventListener('click', () => this.forward());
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
