// What a run's end means, said for a person; the exit code and the frame follow in smaller type.
const ENDINGS = {
  titlemenu: { 0: '“Spielen” was chosen: here the game would begin.', 1: 'You left the title menu with Esc.' },
  animscene: { 0: 'The scene played to its end.', 1: 'You cut the scene short with Esc.' },
};
const NAMES = { titlemenu: 'The title menu', animscene: 'The scene' };
const OPENED = { titlemenu: 'the title menu', animscene: 'the scene' };

// What a program opened by a link says over the picture while it waits for a gesture.
export function startWords(program, touch) {
  return `${touch ? 'Tap' : 'Click or press a key'} to start ${OPENED[program]}, with its music.`;
}

// { words, detail } for a run's result ({ code, frame } or { fault, frame }).
export function endWords(program, result) {
  if (result.fault !== undefined) {
    return {
      words: `${NAMES[program]} stopped: the simulated PC hit ${result.fault}.`,
      detail: `at frame ${result.frame}; the browser's console says more`,
    };
  }
  const words = ENDINGS[program]?.[result.code]
    ?? (result.code === 255 ? `${NAMES[program]} found no host and ended.` : `${NAMES[program]} ended.`);
  return { words, detail: `exit code ${result.code} at frame ${result.frame}` };
}
