// What tests (and a person at the browser's console) may ask of the page, as window.brimPage; the
// table is in docs/page.md. Each hook is a small function of the page's state, so a new one is one
// entry here.

// page: the page's state (page.js); ready: the load's promise; setPaused(paused); context: the
// canvas's 2D context; audio: the PageAudio; pause: the Pause button, whose words follow a runTo;
// seek(frame): the page's seek (page.js); timeline: the PageTimeline.
export function testHooks({ page, ready, setPaused, context, audio, pause, seek, timeline }) {
  const hooks = {
    ready,
    state: () => ({
      program: page.program ?? page.waiting,
      waiting: page.waiting !== null,
      running: Boolean(page.run) && !page.result,
      paused: Boolean(page.run?.stepped),
      frame: page.shownFrame,
      exitCode: page.result?.code ?? null,
      exitFrame: page.result?.frame ?? null,
      fault: page.result?.fault ?? null,
      archive: page.run ? page.runArchive : null,
      pointer: page.run ? { ...page.run.mouse } : null,
      keyboardPointer: Boolean(page.input?.keyboardPointer.on),
    }),
    // The machine's frame size and rates, as the page has them from its module.
    facts: () => ({ ...page.facts }),
    runTo: (frame) => {
      pause.textContent = 'Resume';
      return page.run.runTo(frame);
    },
    step: (frames) => hooks.runTo(page.run.frame + frames),
    // Holds at frame N of the branch on screen (at most the last played), the canvas showing it as
    // brim draws it; resolves with the frame shown.
    seek: (frame) => seek(frame),
    // The machine where the run holds, as the text `brim inspect --frame N --json` writes.
    inspect: () => page.run.inspectJson(),
    // The frames a seek may reach: 0 to the last played of the branch on screen.
    timeline: () => ({ frame: page.shownFrame, last: page.run?.history.end ?? 0 }),
    // ◀ or ▶ held: its direction (-1, 1, or 0 once let go or at its end), the frames it has shown in
    // turn (of the last hold, once it is over), and whether a seek is still under way.
    hold: () => ({ direction: timeline.hold.direction, reached: [...timeline.hold.reached], busy: timeline.busy }),
    // The input the machine took at each retrace of the branch on screen: [retrace, key codes] of
    // the retraces that took keys (bit 8 of a code: a press).
    keysTaken: () => [...(page.run?.history.keys ?? new Map())].sort((a, b) => a[0] - b[0]),
    // The run's checkpoints: the frames they stand at, the bytes they hold against their bound, the
    // frames between two, the milliseconds spent taking them, and the frame of the one the last
    // seek put back (null if none has been).
    checkpoints: () => {
      const ring = page.run?.ring;
      if (!ring) return null;
      const { bytes, bound, interval, costMs, restoredFrom } = ring;
      return { frames: ring.frames(), bytes, bound, interval, costMs, restoredFrom };
    },
    pause: () => setPaused(true),
    resume: () => setPaused(false),
    ended: () => page.ending.then(() => hooks.state()),
    // Web Audio's state, the seconds of music queued to it so far and handed to it by the runs, and
    // what the speakers get.
    audio: () => ({
      state: audio.context?.state ?? 'none',
      queuedSeconds: audio.queuedSeconds,
      receivedSeconds: audio.receivedSeconds,
      volume: audio.volume,
      muted: audio.muted,
      gain: audio.output?.gain.value ?? null,
    }),
    // The canvas's RGBA pixels, base64.
    framePixels: () => {
      const { width, height } = page.facts;
      const data = context.getImageData(0, 0, width, height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
      return btoa(text);
    },
  };
  return hooks;
}
