// The input a run's machine took at each vertical retrace (the keys the host was handed and the
// mouse it read), kept so that a seek can run the program again from its start on the same input:
// the simulator is deterministic, so the frames come out as they were. Only the branch on screen is
// kept: input taken live at a retrace drops what was kept after it.
export class InputHistory {
  constructor() {
    this.keys = new Map();  // retrace -> the key codes handed over, in order (bit 8: a press)
    this.mice = [];         // retrace -> the mouse word handed over (page_run.cpp's layout)
    this.end = 0;           // the last retrace kept
  }

  // The live input of `retrace`: what was kept from it on belongs to another branch.
  record(retrace, keys, mouse) {
    if (retrace <= this.end) this.cut(retrace - 1);
    if (keys.length > 0) this.keys.set(retrace, keys);
    this.mice[retrace] = mouse;
    this.end = retrace;
  }

  cut(last) {
    for (const r of this.keys.keys()) if (r > last) this.keys.delete(r);
    this.mice.length = Math.min(this.mice.length, last + 1);
    this.end = Math.min(this.end, last);
  }

  keysAt(retrace) {
    return this.keys.get(retrace) ?? [];
  }

  // Before the first retrace kept, the mouse where a run starts (none of its bits set but x and y).
  mouseAt(retrace, start) {
    return this.mice[retrace] ?? start;
  }
}
