// The music through Web Audio. Browsers let a page make sound only after the user did something,
// so the context starts at the first click; samples that come before it are dropped. The machine
// renders its samples in step with the virtual clock; they are queued back to back a little ahead
// of the audio clock, and the queue starts over after a gap (the page stalled, or a test stepped).
// The context runs at the player's rate where the browser allows, so the pieces join without being
// resampled one by one. The volume and mute act on what is heard; a recording takes the music as
// the program plays it.
const LEAD_SECONDS = 0.08;   // how far ahead of the audio clock a queue starts
const MAX_AHEAD_SECONDS = 0.5;
const MIN_PIECE = 1024;      // samples gathered before a piece is queued (fewer, longer pieces)

export class PageAudio {
  constructor() {
    this.context = null;
    this.next = 0;
    this.pending = [];
    this.pendingCount = 0;
    this.queuedSeconds = 0;  // all the music queued so far
    this.receivedSeconds = 0;  // all the music the runs handed over, queued or not (a seek hands none)
    this.volume = 1;
    this.muted = false;
    this.mix = null;       // every piece goes here, then to the speakers (through the volume) and any recording
    this.output = null;
    this.recording = null;
  }

  setVolume(volume, muted) {
    this.volume = volume;
    this.muted = muted;
    if (this.output) this.output.gain.value = this.gain();
  }

  gain() {
    return this.muted ? 0 : this.volume;
  }

  // The music as a MediaStream, for a recording; null before the sound has started.
  recordingStream() {
    if (!this.context) return null;
    if (!this.recording) {
      this.recording = this.context.createMediaStreamDestination();
      this.mix.connect(this.recording);
    }
    return this.recording.stream;
  }

  // Call from a user gesture. `rate` is only a wish: samples of another rate are resampled.
  start(rate) {
    if (!this.context) {
      try {
        this.context = new AudioContext({ sampleRate: rate });
      } catch {
        try {
          this.context = new AudioContext();
        } catch {
          return;  // no audio here: the page runs silent
        }
      }
    }
    if (!this.mix) {
      this.mix = this.context.createGain();
      this.output = this.context.createGain();
      this.output.gain.value = this.gain();
      this.mix.connect(this.output);
      this.output.connect(this.context.destination);
    }
    if (this.context.state === 'suspended') this.context.resume();
  }

  // 16-bit mono samples at `rate` (copied: the caller's view may move).
  play(samples, rate) {
    this.receivedSeconds += samples.length / rate;
    const ctx = this.context;
    if (!ctx || ctx.state !== 'running' || samples.length === 0) return;
    this.pending.push(Float32Array.from(samples, (v) => v / 32768));
    this.pendingCount += samples.length;
    if (this.pendingCount < MIN_PIECE) return;
    const piece = this.take();
    const now = ctx.currentTime;
    if (this.next < now + 0.01) this.next = now + LEAD_SECONDS;
    if (this.next > now + MAX_AHEAD_SECONDS) return;
    const buffer = ctx.createBuffer(1, piece.length, rate);
    buffer.copyToChannel(piece, 0);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(this.mix);
    source.start(this.next);
    this.next += piece.length / rate;
    this.queuedSeconds += piece.length / rate;
  }

  take() {
    const piece = new Float32Array(this.pendingCount);
    let at = 0;
    for (const p of this.pending) {
      piece.set(p, at);
      at += p.length;
    }
    this.pending = [];
    this.pendingCount = 0;
    return piece;
  }
}
