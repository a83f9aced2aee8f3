// PC keyboard scan codes (set 1) of the browser's keys, by KeyboardEvent.code, which names the key's
// place on the keyboard whatever the layout, as the PC's scan codes do.
const ROWS = [
  [0x02, ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Digit0',
          'Minus', 'Equal', 'Backspace', 'Tab']],
  [0x10, ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO', 'KeyP', 'BracketLeft',
          'BracketRight', 'Enter', 'ControlLeft']],
  [0x1e, ['KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK', 'KeyL', 'Semicolon', 'Quote',
          'Backquote', 'ShiftLeft', 'Backslash']],
  [0x2c, ['KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period', 'Slash', 'ShiftRight',
          'NumpadMultiply', 'AltLeft', 'Space', 'CapsLock']],
];

// The arrows and the keys above them give the codes of their twins on the keypad (the KeyTable
// keeps no 0xE0 prefix).
const CODES = new Map([['Escape', 0x01], ['NumpadEnter', 0x1c], ['Home', 0x47], ['ArrowUp', 0x48], ['PageUp', 0x49],
                       ['ArrowLeft', 0x4b], ['ArrowRight', 0x4d], ['End', 0x4f], ['ArrowDown', 0x50], ['PageDown', 0x51],
                       ['Insert', 0x52], ['Delete', 0x53]]);
for (const [first, keys] of ROWS) keys.forEach((key, i) => CODES.set(key, first + i));
for (let i = 0; i < 10; ++i) CODES.set(`F${i + 1}`, 0x3b + i);

// 0 for a key the PC keyboard has no code for here.
export function pcScanCode(code) {
  return CODES.get(code) ?? 0;
}
