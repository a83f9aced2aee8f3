// Starting a program's WebAssembly module (page_run.cpp), and the facts of the machine that the page
// takes from it rather than writing them down again: the frame's size, its rate and the music's.

// An instance of the module made by `factory` (its Emscripten create function) from the compiled
// `wasm`, with `hooks` as its Module.brim (machine_run.js gives a run's; none for an instance that
// only answers questions). Resolves with the instance.
export function startModule(factory, wasm, hooks = {}) {
  return factory({
    brim: hooks,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
  });
}

// { width, height, frameRate, sampleRate } of the machine in an instance.
export function machineFacts(instance) {
  return Object.freeze({
    width: instance._web_frame_width(),
    height: instance._web_frame_height(),
    frameRate: instance._web_frame_rate(),
    sampleRate: instance._web_sample_rate(),
  });
}

// The nearest place on the screen to (x, y): the program's pointer never leaves it.
export function clampPointer(facts, x, y) {
  return {
    x: Math.min(Math.max(Math.round(x), 0), facts.width - 1),
    y: Math.min(Math.max(Math.round(y), 0), facts.height - 1),
  };
}
