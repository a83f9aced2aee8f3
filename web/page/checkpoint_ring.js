// Checkpoints of a run, kept so that a seek replays only the frames after the nearest one: copies of
// the module instance's linear memory, taken every `interval` frames of the branch on screen.
//
// Memory is kept in 64 KB pages. A page that is the same as in the newest checkpoint is shared with
// it, and a page of zeros is held by none, so a checkpoint costs the pages the run changed since the
// last one. The ring holds at most `bound` bytes: when a new checkpoint would pass it, every other
// older checkpoint is let go and the interval doubles, so the ring thins out over the whole run
// instead of forgetting its start.
export const PAGE_BYTES = 65536;
export const DEFAULT_BOUND = 64 * 1024 * 1024;
// A seek replays at most this many frames past a checkpoint (about 70 s of the machine's time).
export const DEFAULT_INTERVAL = 4900;
// What a checkpoint's page table costs besides its pages: one reference a page.
const TABLE_BYTES_PER_PAGE = 8;
const ZERO = Object.freeze({ bytes: null });

export class CheckpointRing {
  constructor({ bound = DEFAULT_BOUND, interval = DEFAULT_INTERVAL } = {}) {
    this.bound = bound;
    this.interval = interval;
    this.checkpoints = [];  // by frame, ascending
    this.bytes = 0;
    this.costMs = 0;        // spent taking checkpoints, for the benchmark
    this.restoredFrom = null;  // the frame of the checkpoint the last seek put back
  }

  // Whether a checkpoint is to be taken at the end of `frame`.
  due(frame) {
    const newest = this.checkpoints.at(-1);
    return frame >= (newest ? newest.frame : 0) + this.interval;
  }

  // Keeps `memory` (a Uint8Array) at the end of `frame`: the pages whose indices `pages` gives, the
  // others being those the run does not need back (the page's archive, the heap above its top);
  // `state` is what else a restore needs, kept as given.
  take(frame, memory, pages, state) {
    const start = performance.now();
    const previous = this.checkpoints.at(-1)?.table ?? [];
    const table = [];
    let bytes = 0;
    for (const index of pages) {
      const at = index * PAGE_BYTES;
      const old = previous[index];
      let page;
      if (old && samePage(memory, at, old)) {
        page = old;
      } else if (zeroPage(memory, at)) {
        page = ZERO;
      } else {
        page = { bytes: memory.slice(at, at + PAGE_BYTES), refs: 0 };
        bytes += PAGE_BYTES;
      }
      if (page !== ZERO) ++page.refs;
      table[index] = page;
    }
    this.checkpoints.push({ frame, table, state, length: memory.length });
    this.bytes += bytes + table.length * TABLE_BYTES_PER_PAGE;
    while (this.bytes > this.bound) this.thin();
    this.costMs += performance.now() - start;
  }

  // The newest checkpoint before `frame` (a seek to it replays at least one frame), or undefined.
  before(frame) {
    for (let i = this.checkpoints.length - 1; i >= 0; --i) {
      if (this.checkpoints[i].frame < frame) return this.checkpoints[i];
    }
    return undefined;
  }

  // The branch on screen changes after `last`: the checkpoints past it are of another.
  cut(last) {
    while (this.checkpoints.length && this.checkpoints.at(-1).frame > last) this.drop(this.checkpoints.length - 1);
  }

  frames() {
    return this.checkpoints.map((c) => c.frame);
  }

  // Every other checkpoint before the newest goes, the oldest staying; of two, the older goes; a
  // last one alone goes too (the bound cannot hold it).
  thin() {
    const count = this.checkpoints.length;
    if (count <= 2) {
      this.drop(0);
    } else {
      for (let i = count - 2; i >= 1; --i) {
        if (i % 2 === 1) this.drop(i);
      }
    }
    if (count > 1) this.interval *= 2;
  }

  drop(i) {
    const [gone] = this.checkpoints.splice(i, 1);
    gone.table.forEach((page) => {
      if (page !== ZERO && --page.refs === 0) this.bytes -= PAGE_BYTES;
    });
    this.bytes -= gone.table.length * TABLE_BYTES_PER_PAGE;
  }
}

// Puts a checkpoint's pages back into `memory`, which is at least checkpoint.length long.
export function restorePages(checkpoint, memory) {
  checkpoint.table.forEach((page, index) => {
    const at = index * PAGE_BYTES;
    if (page.bytes) memory.set(page.bytes, at);
    else memory.fill(0, at, at + PAGE_BYTES);
  });
}

// As 64-bit words: BigInt64Array compares exactly, bit for bit, and the engines compile such a loop
// to plain 64-bit loads (a Float64Array would call -0 and +0 the same).
const WORDS = PAGE_BYTES / 8;

function samePage(memory, at, page) {
  const a = new BigInt64Array(memory.buffer, memory.byteOffset + at, WORDS);
  if (!page.bytes) return zeroWords(a);
  const b = new BigInt64Array(page.bytes.buffer, page.bytes.byteOffset, WORDS);
  for (let i = 0; i < WORDS; ++i) {
    if (a[i] !== b[i]) return false;
  }
  return true;
}

function zeroPage(memory, at) {
  return zeroWords(new BigInt64Array(memory.buffer, memory.byteOffset + at, WORDS));
}

function zeroWords(a) {
  for (let i = 0; i < WORDS; ++i) {
    if (a[i] !== 0n) return false;
  }
  return true;
}
