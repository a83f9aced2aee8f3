// Where the frame goes: at the monitor's 4:3 (a 320x200 frame's rows 1.2 times as tall as wide),
// nearest neighbour, with a whole number of device pixels per column whenever at least the frame's
// width by three quarters of it fits; on a touch screen with an Esc and an Enter key beside the
// picture (below it when the screen stands upright). The canvas is as many pixels as the frame.

export function isTouchScreen() {
  return navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;
}

// showKeys: the touch keys are wanted (a touch screen and a run); endBox: the end-of-run box, which
// lies below the picture when it shows; message: the main message, over the area's top.
export function fitScreen(area, canvas, keys, showKeys, endBox, message) {
  for (const k of keys) k.hidden = !showKeys;
  area.classList.remove('keys-side', 'keys-below');
  area.style.minHeight = '';  // the room is what the page leaves the area, not what the boxes took
  if (showKeys) area.classList.add(area.clientWidth >= area.clientHeight * 1.1 ? 'keys-side' : 'keys-below');
  const style = getComputedStyle(area);
  const [top, right, bottom, left] = ['Top', 'Right', 'Bottom', 'Left'].map((s) => parseFloat(style[`padding${s}`]));
  const roomHeight = area.clientHeight - top - bottom;
  let roomWidth = area.clientWidth - left - right;
  let pictureHeight = sizePicture(canvas, roomWidth, roomHeight);
  // The end-of-run box lies below the picture, never over it nor over the touch keys (in the
  // padding); the message's words are never cut. Where the area is too short for them, it grows
  // and the page scrolls. A scroll bar that comes with it takes width.
  const shown = (e) => e && !e.hidden;
  const need = () => Math.max(
    shown(endBox) ? top + pictureHeight + endBox.offsetHeight + 3 * BOX_MARGIN + bottom : 0,
    shown(message) ? message.offsetHeight + 2 * BOX_MARGIN : 0,
  );
  if (need() <= area.clientHeight) return;
  area.style.minHeight = `${need()}px`;
  const narrower = area.clientWidth - left - right;
  if (narrower < roomWidth) {
    roomWidth = narrower;
    pictureHeight = sizePicture(canvas, roomWidth, roomHeight);
    area.style.minHeight = `${need()}px`;
  }
}

// The canvas's CSS size in a room of width x height CSS pixels; returns its height.
function sizePicture(canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  const frameWidth = canvas.width;
  const frameHeight = (canvas.width * 3) / 4;
  let scale = Math.min((width * ratio) / frameWidth, (height * ratio) / frameHeight);
  if (scale >= 1) scale = Math.floor(scale);
  canvas.style.width = `${(frameWidth * scale) / ratio}px`;
  canvas.style.height = `${(frameHeight * scale) / ratio}px`;
  return (frameHeight * scale) / ratio;
}

// Between the picture and the end-of-run box, around the two, and above the message (page.css).
const BOX_MARGIN = 8;

// The screen area (picture, touch keys, the end-of-run box) fills the screen; the frame is fitted
// again by the resize that follows.
export function toggleFullscreen(area) {
  if (document.fullscreenElement) return document.exitFullscreen();
  const request = area.requestFullscreen ?? area.webkitRequestFullscreen;
  return request ? Promise.resolve(request.call(area, { navigationUI: 'hide' })).catch(() => {}) : Promise.resolve();
}
