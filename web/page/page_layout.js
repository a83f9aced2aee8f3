// Where the frame goes: at the monitor's 4:3 (rows 1.2 times as tall as wide), nearest neighbour,
// with a whole number of device pixels per column whenever at least 320x240 fits; on a touch
// screen with an Esc and an Enter key beside the picture (below it when the screen stands upright).
const WIDTH = 320;
const HEIGHT = 240;

export function isTouchScreen() {
  return navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
}

// showKeys: the touch keys are wanted (a touch screen and a run).
export function fitScreen(area, canvas, keys, showKeys) {
  for (const k of keys) k.hidden = !showKeys;
  area.classList.remove('keys-side', 'keys-below');
  if (showKeys) area.classList.add(area.clientWidth >= area.clientHeight * 1.1 ? 'keys-side' : 'keys-below');
  const style = getComputedStyle(area);
  const ratio = window.devicePixelRatio || 1;
  const w = (area.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)) * ratio;
  const h = (area.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)) * ratio;
  let scale = Math.min(w / WIDTH, h / HEIGHT);
  if (scale >= 1) scale = Math.floor(scale);
  canvas.style.width = `${(WIDTH * scale) / ratio}px`;
  canvas.style.height = `${(HEIGHT * scale) / ratio}px`;
}

// The screen area (picture, touch keys, the end-of-run box) fills the screen; the frame is fitted
// again by the resize that follows.
export function toggleFullscreen(area) {
  if (document.fullscreenElement) return document.exitFullscreen();
  const request = area.requestFullscreen ?? area.webkitRequestFullscreen;
  return request ? Promise.resolve(request.call(area, { navigationUI: 'hide' })).catch(() => {}) : Promise.resolve();
}
