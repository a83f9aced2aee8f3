// What the page remembers between visits: the sound's mute and volume, the last program run and
// whether the keyboard pointer is on.
const KEY = 'brimmelstan-page';
const DEFAULTS = { muted: false, volume: 0.8, program: null, keyboardPointer: false };

export function loadSettings() {
  try {
    return { ...DEFAULTS, ...JSON.parse(localStorage.getItem(KEY) ?? '{}') };
  } catch {
    return { ...DEFAULTS };  // storage off, or not ours
  }
}

export function saveSettings(settings) {
  try {
    localStorage.setItem(KEY, JSON.stringify(settings));
  } catch {
    // storage off: the settings last as long as the page
  }
}
