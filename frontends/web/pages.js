// The printer tray's pages: each job's first page as a small picture in its entry, and all
// of its pages large on a click. The wasm lays the pages out (the layout the native pdf:
// sink uses: form feeds, the 67th line, CR, BS overstrikes and the printer's control codes);
// here each page is drawn glyph by glyph on a canvas, as the PDF draws it.
'use strict';

const zolPages = window.zolPages = (() => {
  const BOLD = 1, UNDERLINE = 2, ITALIC = 4;
  const THUMB_PPI = 10, BATCH = 20;
  let sheet = null;

  function sheetOf() {
    if (sheet) return sheet;
    const at = Module._web_preview_sheet() / 8;
    const d = Module.HEAPF64.subarray(at, at + 10);
    sheet = {width: d[0], height: d[1], left: d[2], top: d[3], ptPerX: d[4], ptPerY: d[5],
             font: d[6], baseline: d[7], underlineBelow: d[8], underline: d[9]};
    return sheet;
  }

  // The job's pages, each as an array of glyphs {x, y, width, unicode, style}, handed to
  // `onPage` one by one until it returns false or the job has no page more (none: the pages
  // are only counted). Returns the number of pages laid out.
  function layOut(bytes, onPage) {
    Module.HEAPU8.set(bytes, Module._web_preview_begin(bytes.length));
    for (let number = 1; ; ++number) {
      const count = Module._web_preview_next();
      if (count < 0) return number - 1;
      if (!onPage) continue;
      const at = Module._web_preview_glyphs() / 4;
      const records = Module.HEAP32.subarray(at, at + count * 5);
      const glyphs = [];
      for (let i = 0; i < records.length; i += 5)
        glyphs.push({x: records[i], y: records[i + 1], width: records[i + 2], unicode: records[i + 3],
                     style: records[i + 4]});
      if (onPage(glyphs, number) === false) return number;
    }
  }

  // A white sheet at `ppi` pixels an inch (CSS), sharp on the screen it is shown on.
  function drawPage(canvas, glyphs, ppi) {
    const s = sheetOf();
    const scale = ppi / 72, ratio = window.devicePixelRatio || 1;
    canvas.style.width = Math.round(s.width * scale) + 'px';
    canvas.style.height = Math.round(s.height * scale) + 'px';
    canvas.width = Math.round(s.width * scale * ratio);
    canvas.height = Math.round(s.height * scale * ratio);
    const context = canvas.getContext('2d');
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.fillStyle = '#fff';
    context.fillRect(0, 0, s.width * scale, s.height * scale);
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    const advances = {};
    for (const g of glyphs) {
      const x = (s.left + g.x * s.ptPerX) * scale;
      const baseline = (s.top + g.y * s.ptPerY + s.baseline) * scale;
      const cell = g.width * s.ptPerX * scale;
      if (g.unicode !== 32) {
        const face = g.style & (BOLD | ITALIC);
        context.font = (face & ITALIC ? 'italic ' : '') + (face & BOLD ? 'bold ' : '') +
            s.font * scale + 'px "DejaVu Sans Mono", monospace';
        advances[face] ??= context.measureText('0').width;
        // The face's advance narrowed or widened to the glyph's cell.
        context.setTransform(ratio * cell / advances[face], 0, 0, ratio, ratio * x, ratio * baseline);
        context.fillText(String.fromCodePoint(g.unicode), 0, 0);
        context.setTransform(ratio, 0, 0, ratio, 0, 0);
      }
      if (g.style & UNDERLINE)
        context.fillRect(x, baseline + s.underlineBelow * scale, cell, Math.max(1 / ratio, s.underline * scale));
    }
  }

  // The first page in the tray entry; a click on it opens all the pages.
  function addPreview(job, item) {
    const canvas = document.createElement('canvas');
    canvas.className = 'page-thumb';
    canvas.title = 'Job ' + job.number + ': see its pages';
    let first = [];
    layOut(job.bytes, (glyphs) => { first = glyphs; return false; });
    drawPage(canvas, first, THUMB_PPI);
    canvas.addEventListener('click', () => openPages(job));
    item.prepend(canvas);
  }

  let view = null;

  function closePages() {
    if (view) view.remove();
    view = null;
  }

  // Every page of the job, large, in batches as the reader asks for more.
  function openPages(job) {
    closePages();
    view = document.createElement('div');
    view.id = 'pages-view';
    const close = document.createElement('button');
    close.textContent = 'close';
    close.addEventListener('click', closePages);
    const title = document.createElement('p');
    title.textContent = 'Job ' + job.number;
    view.append(close, title);
    const ppi = Math.max(24, Math.min(96, (innerWidth - 64) / (sheetOf().width / 72)));
    job.pages ??= layOut(job.bytes, null);
    let shown = 0;
    const more = document.createElement('button');
    more.textContent = 'more pages';
    const showBatch = () => {
      more.remove();
      let left = BATCH;
      layOut(job.bytes, (glyphs, number) => {
        if (number <= shown) return true;
        const canvas = document.createElement('canvas');
        canvas.className = 'page-large';
        drawPage(canvas, glyphs, ppi);
        view.append(canvas);
        shown = number;
        return --left > 0;
      });
      if (shown < job.pages) view.append(more);
      title.textContent = 'Job ' + job.number + ': ' + job.pages + (job.pages === 1 ? ' page' : ' pages');
    };
    more.addEventListener('click', showBatch);
    view.addEventListener('click', (event) => { if (event.target === view) closePages(); });
    document.body.append(view);
    showBatch();
  }

  // Escape closes the pages before the desktop sees it.
  addEventListener('keydown', (event) => {
    if (!view || event.key !== 'Escape') return;
    event.stopImmediatePropagation();
    event.preventDefault();
    closePages();
  }, true);

  return {layOut, drawPage, addPreview, openPages, closePages, sheet: sheetOf};
})();
