// The music through Web Audio. Browsers let a page make sound only after the user did something,
// so the context starts at the first click; samples that come before it are dropped. The machine
// renders its samples in step with the virtual clock; they are queued back to back a little ahead
// of the audio clock, and the queue starts over after a gap (the page stalled, or a test stepped).
const LEAD_SECONDS = 0.08;   // how far ahead of the audio clock a queue starts
const MAX_AHEAD_SECONDS = 0.5;

export class PageAudio {
  constructor() {
    this.context = null;
    this.next = 0;
    this.muted = false;
  }

  // Call from a user gesture.
  start() {
    if (!this.context) {
      try {
        this.context = new AudioContext();
      } catch {
        return;  // no audio here: the page runs silent
      }
    }
    if (this.context.state === 'suspended') this.context.resume();
  }

  // 16-bit mono samples at `rate`.
  play(samples, rate) {
    const ctx = this.context;
    if (!ctx || this.muted || ctx.state !== 'running' || samples.length === 0) return;
    const now = ctx.currentTime;
    if (this.next < now + 0.01) this.next = now + LEAD_SECONDS;
    if (this.next > now + MAX_AHEAD_SECONDS) return;
    const buffer = ctx.createBuffer(1, samples.length, rate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) data[i] = samples[i] / 32768;
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    source.start(this.next);
    this.next += samples.length / rate;
  }
}
