// The Inspect panel: the machine at the frame the page holds at, from the module's own inspection
// (page_run.cpp, the code of `brim inspect`): its sheet (the three pages through the DAC, the DAC
// grid, the page last composed with the restores and draws outlined, the VGA registers, the sprite
// list) and the host's requests as a timeline with the frame on screen marked.
const SHOWN_REQUESTS = 40;  // the last ones; the JSON (brimPage.inspect()) has them all

export class InspectPanel {
  constructor(root) {
    this.root = root;
    this.summary = root.querySelector('#inspect-summary');
    this.sheet = root.querySelector('#inspect-sheet');
    this.requests = root.querySelector('#inspect-requests');
  }

  get open() {
    return !this.root.hidden;
  }

  setOpen(open) {
    this.root.hidden = !open;
  }

  clear(words) {
    this.summary.textContent = words;
    this.sheet.hidden = true;
    this.requests.replaceChildren();
  }

  // sheet: { width, height, rgb }; inspection: the parsed JSON.
  show(sheet, inspection) {
    const { width, height, rgb } = sheet;
    this.sheet.width = width;
    this.sheet.height = height;
    const rgba = new Uint8ClampedArray(width * height * 4);
    for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
      rgba[j] = rgb[i];
      rgba[j + 1] = rgb[i + 1];
      rgba[j + 2] = rgb[i + 2];
      rgba[j + 3] = 255;
    }
    this.sheet.getContext('2d').putImageData(new ImageData(rgba, width, height), 0, 0);
    this.sheet.hidden = false;
    this.summary.textContent = summaryOf(inspection);
    this.showRequests(inspection);
  }

  showRequests({ requests, frame }) {
    const items = requests.slice(-SHOWN_REQUESTS).map((r) => {
      const li = document.createElement('li');
      li.textContent = `frame ${r.frame} · ${r.service} · ax ${r.args.ax} bx ${r.args.bx} cx ${r.args.cx} dx ${r.args.dx}` +
                       ` → ax ${r.result.ax}`;
      if (r.frame === frame) li.className = 'now';
      return li;
    });
    const now = document.createElement('li');
    now.className = 'marker';
    now.textContent = `▶ frame ${frame} (on screen)`;
    items.push(now);
    this.requests.replaceChildren(...items);
    this.requests.scrollTop = this.requests.scrollHeight;
  }
}

function summaryOf(i) {
  const hex = (n) => `0x${n.toString(16).padStart(4, '0')}`;
  const fade = i.fade.under_way ? `fade ${i.fade.kind}, step ${i.fade.step + 1} of ${i.fade.steps}` : 'no fade';
  const sprites = i.sprites ? `${i.sprites.objects.length} sprite objects` : 'no sprite list';
  const voices = i.opl_voices ? `${i.opl_voices.length} OPL voices sounding` : 'no music played';
  const refused = i.refused ? ` · refused: ${i.refused}` : '';
  return `${i.program} · end of frame ${i.frame} · start address ${hex(i.start_address)} · row offset ` +
         `${i.row_offset} · ${fade} · ${sprites} · ${i.requests.length} host requests · ${voices}${refused}`;
}
