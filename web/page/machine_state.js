// The whole state of a held run in its module instance (page_run.cpp), for a checkpoint and for
// putting one back.
//
// While the run is held in page_wait, Asyncify has unwound the program's stack: what the
// WebAssembly locals held is in Asyncify's buffer (malloc'd, so in the heap), and the C stack's
// frames stay where they were, above the stack pointer, which stays where the innermost frame had
// it. So the run is its linear memory, the stack pointer (a WebAssembly global) and Asyncify's
// buffer's address (JavaScript's Asyncify.currData); every other global of the module is set once
// at its start. Put back into the same module's instance while it is held, and the instance woken
// as after any hold, Asyncify rewinds the stack it finds: the run goes on from the checkpoint.
import { PAGE_BYTES, restorePages } from './checkpoint_ring.js';

// The pages a checkpoint keeps: every page below the heap's top, but those wholly inside the
// archive the page handed the run (`archive`: { at, length }; the run only reads it) and those of
// the stack more than a page below its pointer (where nothing lives).
export function keptPages(m, archive) {
  const skip = [
    [m._web_stack_end(), m.stackSave() - PAGE_BYTES],
    [archive.at, archive.at + archive.length],
  ];
  const pages = [];
  const end = Math.ceil(m._web_heap_top() / PAGE_BYTES);
  for (let i = 0; i < end; ++i) {
    const from = i * PAGE_BYTES;
    if (!skip.some(([a, b]) => from >= a && from + PAGE_BYTES <= b)) pages.push(i);
  }
  return pages;
}

// What a checkpoint keeps besides the memory.
export function heldState(m) {
  assertHeld(m);
  return { data: m.Asyncify.currData, stackPointer: m.stackSave() };
}

// Makes the held instance `m` the run as it stood at the checkpoint.
export function restoreHeld(m, checkpoint) {
  assertHeld(m);
  if (m.HEAPU8.length < checkpoint.length && !m._web_reserve_memory(checkpoint.length)) {
    throw new Error(`the page cannot have the ${checkpoint.length} bytes of memory a checkpoint needs`);
  }
  restorePages(checkpoint, m.HEAPU8);
  m.Asyncify.currData = checkpoint.state.data;
  m.stackRestore(checkpoint.state.stackPointer);
}

function assertHeld(m) {
  if (!m.Asyncify.currData || m.Asyncify.state !== m.Asyncify.State.Normal) throw new Error('the run is not held');
}
