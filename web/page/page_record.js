// Recording what the canvas shows, with its sound, as a WebM video (MediaRecorder), saved when the
// recording stops.
const TYPES = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm'];

export class CanvasRecorder {
  constructor(canvas, audio) {
    this.canvas = canvas;
    this.audio = audio;  // a PageAudio: its recordingStream() is the music
    this.recorder = null;
  }

  get recording() {
    return this.recorder !== null;
  }

  static supported() {
    return typeof MediaRecorder !== 'undefined' && typeof HTMLCanvasElement.prototype.captureStream === 'function';
  }

  start() {
    // The machine's rate; the browser adds a frame whenever the canvas changes.
    const stream = this.canvas.captureStream(70);
    for (const track of this.audio.recordingStream()?.getAudioTracks() ?? []) stream.addTrack(track);
    const mimeType = TYPES.find((t) => MediaRecorder.isTypeSupported(t)) ?? '';
    this.chunks = [];
    this.recorder = new MediaRecorder(stream, mimeType ? { mimeType } : {});
    this.recorder.ondataavailable = (e) => {
      if (e.data.size > 0) this.chunks.push(e.data);
    };
    this.recorder.start(1000);
  }

  // Resolves with the WebM.
  stop() {
    const recorder = this.recorder;
    this.recorder = null;
    return new Promise((resolve) => {
      recorder.onstop = () => {
        for (const t of recorder.stream.getVideoTracks()) t.stop();
        resolve(new Blob(this.chunks, { type: 'video/webm' }));
      };
      recorder.stop();
    });
  }
}
