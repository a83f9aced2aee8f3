// Where the frame goes: at the monitor's 4:3 (a 320x200 frame's rows 1.2 times as tall as wide),
// nearest neighbour, with a whole number of device pixels per column whenever at least the frame's
// width by three quarters of it fits; on a touch screen with an Esc and an Enter key beside the
// picture (below it when the screen stands upright). The canvas is as many pixels as the frame.

export function isTouchScreen() {
  return navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
}

// showKeys: the touch keys are wanted (a touch screen and a run); endBox: the end-of-run box,
// placed when it shows.
export function fitScreen(area, canvas, keys, showKeys, endBox) {
  for (const k of keys) k.hidden = !showKeys;
  area.classList.remove('keys-side', 'keys-below');
  if (showKeys) area.classList.add(area.clientWidth >= area.clientHeight * 1.1 ? 'keys-side' : 'keys-below');
  const style = getComputedStyle(area);
  const ratio = window.devicePixelRatio || 1;
  const w = (area.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)) * ratio;
  const h = (area.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)) * ratio;
  const width = canvas.width;
  const height = (canvas.width * 3) / 4;
  let scale = Math.min(w / width, h / height);
  if (scale >= 1) scale = Math.floor(scale);
  canvas.style.width = `${(width * scale) / ratio}px`;
  canvas.style.height = `${(height * scale) / ratio}px`;
  if (endBox && !endBox.hidden) placeEndBox(area, canvas, style, endBox);
}

const BOX_MARGIN = 8;

// The end-of-run box goes below the picture where there is room for it, else over the picture's
// lowest part (it is made small enough to take at most a third of it); never over the touch keys,
// which lie in the area's padding.
function placeEndBox(area, canvas, style, box) {
  const [right, bottom, left] = ['Right', 'Bottom', 'Left'].map((s) => parseFloat(style[`padding${s}`]));
  box.style.left = `${left + BOX_MARGIN}px`;
  box.style.right = `${right + BOX_MARGIN}px`;
  const areaBox = area.getBoundingClientRect();
  const pictureBottom = canvas.getBoundingClientRect().bottom - areaBox.top;
  const below = area.clientHeight - bottom - pictureBottom;
  const height = box.offsetHeight;
  const at = height + 2 * BOX_MARGIN <= below ? pictureBottom + BOX_MARGIN : pictureBottom - height - BOX_MARGIN;
  box.style.top = `${Math.max(0, at)}px`;
}

// The screen area (picture, touch keys, the end-of-run box) fills the screen; the frame is fitted
// again by the resize that follows.
export function toggleFullscreen(area) {
  if (document.fullscreenElement) return document.exitFullscreen();
  const request = area.requestFullscreen ?? area.webkitRequestFullscreen;
  return request ? Promise.resolve(request.call(area, { navigationUI: 'hide' })).catch(() => {}) : Promise.resolve();
}
