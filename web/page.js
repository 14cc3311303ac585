// The page: opens a notebook with the file chooser or by a drop, has the
// worker read it, and shows its sections as tabs: sheets as a grid that
// builds only the rows in view, graphs as their pictures. Every text of the
// notebook reaches the page through textContent, never as markup.
if (typeof document !== 'undefined') {
  (function () {
    'use strict';
    const ROW_HEIGHT = 22;   // px, as .row in the page's style
    const EXTRA_ROWS = 8;    // built above and below the rows in view
    const PARSED_BATCHES = 16;
    const script = document.currentScript.src;
    const $ = function (id) { return document.getElementById(id); };
    const fileInput = $('file'), view = $('view'), tabs = $('tabs'), message = $('message'),
      notice = $('notice'), progress = $('progress'), downloads = $('downloads');

    let worker = null;
    let notebook = null;  // {name, sections, current}

    function element(tag, className, text) {
      const e = document.createElement(tag);
      if (className) {
        e.className = className;
      }
      if (text !== undefined) {
        e.textContent = text;
      }
      return e;
    }

    // The page's state, on the body for styles and scripts: idle, reading,
    // shown or refused.
    function state(name) {
      document.body.dataset.state = name;
    }

    function say(text, problem) {
      message.textContent = text;
      message.className = problem ? 'problem' : '';
    }

    // The class list of a cell's style number (web/page_writer.h): alignment,
    // then bold, italic, underline, strikeout, as the HTML form has them.
    function cellClasses(style) {
      const classes = [];
      const alignment = style >> 4;
      if (alignment === 1) classes.push('r');
      else if (alignment === 2) classes.push('c');
      if (style & 1) classes.push('b');
      if (style & 2) classes.push('i');
      if (style & 4) classes.push('u');
      if (style & 8) classes.push('s');
      return classes.join(' ');
    }

    function baseName(name) {
      const dot = name.lastIndexOf('.');
      return (dot > 0 ? name.slice(0, dot) : name) || 'notebook';
    }

    function number2(n) {
      return (n < 10 ? '0' : '') + n;
    }

    // ---- a sheet's rows: batches of text, decoded when a row is shown ----

    function findRow(sheet, row) {
      const batches = sheet.batches;
      let lo = 0, hi = batches.length - 1;
      while (lo <= hi) {
        const mid = (lo + hi) >> 1;
        const b = batches[mid];
        if (row < b.first) hi = mid - 1;
        else if (row > b.last) lo = mid + 1;
        else return decoded(sheet, b).get(row);
      }
      return undefined;
    }

    function decoded(sheet, batch) {
      let rows = sheet.parsed.get(batch);
      if (rows) {
        sheet.parsed.delete(batch);
      } else {
        rows = new Map(JSON.parse(batch.text));
        if (sheet.parsed.size >= PARSED_BATCHES) {
          sheet.parsed.delete(sheet.parsed.keys().next().value);
        }
      }
      sheet.parsed.set(batch, rows);
      return rows;
    }

    function addRows(sheet, text) {
      // A batch starts "[[row," and its last row starts after the last "]],[".
      const first = parseInt(text.slice(2), 10);
      const at = text.lastIndexOf(']],[');
      const last = at < 0 ? first : parseInt(text.slice(at + 4), 10);
      sheet.batches.push({ first: first, last: last, text: text });
      sheet.rows = last + 1;
      const rows = decoded(sheet, sheet.batches[sheet.batches.length - 1]);
      rows.forEach(function (cells) { sheet.columns = Math.max(sheet.columns, cells.length); });
    }

    // ---- the grid ----

    function columnWidth(sheet, i) {
      const c = sheet.info.columns[i];
      return (c ? c.width : 9) + 'ch';
    }

    // A cell; a text that its width may cut, or of several lines, is also
    // its tooltip.
    function cellElement(sheet, i, cell) {
      const div = element('div', cell ? cellClasses(cell[1]) : '', cell ? cell[0] : '');
      div.style.width = 'calc(' + columnWidth(sheet, i) + ' + 12px)';
      const c = sheet.info.columns[i];
      if (cell && (cell[0].length > (c ? c.width : 9) || cell[0].indexOf('\n') >= 0)) {
        div.title = cell[0];
      }
      return div;
    }

    function showSheet(sheet) {
      const grid = element('div', 'grid');
      grid.tabIndex = 0;
      grid.setAttribute('aria-label', sheet.info.label);
      const head = element('div', 'head');
      const body = element('div', 'body');
      const rows = element('div', 'rows');
      body.appendChild(rows);
      grid.appendChild(head);
      grid.appendChild(body);
      view.replaceChildren(grid);
      let built = '';
      function render() {
        if (head.dataset.columns !== String(sheet.columns)) {
          head.dataset.columns = String(sheet.columns);
          const row = element('div', 'row');
          row.appendChild(element('div', 'n', ''));
          for (let i = 0; i < sheet.columns; ++i) {
            const c = sheet.info.columns[i];
            row.appendChild(cellElement(sheet, i, [c ? c.name : '', 0]));
          }
          head.replaceChildren(row);
          built = '';
        }
        body.style.height = sheet.rows * ROW_HEIGHT + 'px';
        const top = Math.max(0, grid.scrollTop - head.offsetHeight);
        const first = Math.max(0, Math.floor(top / ROW_HEIGHT) - EXTRA_ROWS);
        const end = Math.min(sheet.rows,
          Math.ceil((top + grid.clientHeight) / ROW_HEIGHT) + EXTRA_ROWS);
        const key = first + ':' + end + ':' + sheet.columns;
        if (key === built) {
          return;
        }
        built = key;
        rows.style.top = first * ROW_HEIGHT + 'px';
        const fragment = document.createDocumentFragment();
        for (let r = first; r < end; ++r) {
          const cells = findRow(sheet, r) || [];
          const row = element('div', 'row');
          row.dataset.row = String(r);
          row.appendChild(element('div', 'n', String(r + 1)));
          for (let i = 0; i < sheet.columns; ++i) {
            row.appendChild(cellElement(sheet, i, cells[i] || null));
          }
          fragment.appendChild(row);
        }
        rows.replaceChildren(fragment);
      }
      let pending = false;
      sheet.refresh = function () {
        if (!pending) {
          pending = true;
          requestAnimationFrame(function () { pending = false; render(); });
        }
      };
      grid.addEventListener('scroll', sheet.refresh);
      render();
    }

    function showGraph(graph) {
      const box = element('div', 'picture');
      if (graph.url) {
        const img = element('img');
        img.alt = graph.info.label;
        img.src = graph.url;
        box.appendChild(img);
      }
      view.replaceChildren(box);
    }

    // ---- tabs ----

    function select(section) {
      notebook.current = section;
      notebook.sections.forEach(function (s) {
        s.tab.setAttribute('aria-selected', s === section ? 'true' : 'false');
        s.refresh = null;
      });
      $('download-csv').disabled = section.kind !== 'sheet';
      $('download-svg').disabled = section.kind !== 'graph' || !section.blob;
      if (section.kind === 'sheet') showSheet(section);
      else showGraph(section);
    }

    function addSection(section) {
      section.tab = element('button', '', section.info.label);
      section.tab.type = 'button';
      section.tab.setAttribute('role', 'tab');
      section.tab.addEventListener('click', function () { select(section); });
      tabs.appendChild(section.tab);
      notebook.sections.push(section);
      if (notebook.sections.length === 1) {
        downloads.hidden = false;
        select(section);
      }
    }

    function last() {
      return notebook.sections[notebook.sections.length - 1];
    }

    // ---- the worker's messages ----

    function onMessage(e) {
      const m = e.data;
      switch (m.type) {
        case 'sheet':
          addSection({ kind: 'sheet', info: m.sheet, batches: [], parsed: new Map(), rows: 0, columns: 0 });
          break;
        case 'rows': {
          const sheet = last();
          addRows(sheet, m.text);
          if (sheet.refresh) sheet.refresh();
          break;
        }
        case 'endSheet': {
          const sheet = last();
          sheet.rows = m.used.rows;
          sheet.columns = m.used.columns;
          if (sheet.refresh) sheet.refresh();
          else if (sheet === notebook.current) select(sheet);
          break;
        }
        case 'graph':
          addSection({ kind: 'graph', info: m.graph });
          break;
        case 'svg': {
          const graph = last();
          graph.blob = m.svg;
          graph.url = URL.createObjectURL(m.svg);
          if (graph === notebook.current) select(graph);
          break;
        }
        case 'progress':
          progress.hidden = false;
          progress.value = m.progress.done / Math.max(1, m.progress.total);
          say('Reading ' + notebook.name + '…');
          break;
        case 'end':
          progress.hidden = true;
          if (!m.end.complete) {
            notice.textContent = 'Incomplete: ' + m.end.reason;
            notice.hidden = false;
          }
          say(notebook.name + ': ' + notebook.sections.length + ' sections');
          state('shown');
          if (notebook.sections.length === 0) {
            view.replaceChildren(element('p', 'hint', 'The notebook holds no section.'));
          }
          break;
        case 'refused':
          progress.hidden = true;
          say(m.message, true);
          state('refused');
          break;
        case 'download':
          if (m.refusal) {
            say(m.refusal, true);
          } else {
            save(m.blob, m.name);
          }
          break;
      }
    }

    function save(blob, name) {
      const a = element('a');
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
    }

    // ---- opening a notebook ----

    function reset(name) {
      if (worker) {
        worker.terminate();
      }
      if (notebook) {
        notebook.sections.forEach(function (s) { if (s.url) URL.revokeObjectURL(s.url); });
      }
      notebook = { name: name, sections: [], current: null };
      tabs.replaceChildren();
      view.replaceChildren();
      notice.hidden = true;
      notice.textContent = '';
      downloads.hidden = true;
      progress.hidden = true;
      progress.value = 0;
    }

    function openFile(file) {
      reset(file.name);
      state('reading');
      say('Reading ' + file.name + '…');
      worker = new Worker(script);
      worker.onmessage = onMessage;
      worker.onerror = function () {
        say(file.name + ': the reader failed', true);
        state('refused');
      };
      worker.postMessage({ type: 'open', file: file });
    }

    state('idle');
    fileInput.addEventListener('change', function () {
      if (fileInput.files.length > 0) {
        openFile(fileInput.files[0]);
      }
    });
    document.addEventListener('dragover', function (e) {
      e.preventDefault();
      view.classList.add('drop');
    });
    document.addEventListener('dragleave', function () { view.classList.remove('drop'); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      view.classList.remove('drop');
      if (e.dataTransfer.files.length > 0) {
        openFile(e.dataTransfer.files[0]);
      }
    });

    $('download-json').addEventListener('click', function () {
      worker.postMessage({ type: 'download', form: 'json', name: baseName(notebook.name) + '.json' });
    });
    $('download-csv').addEventListener('click', function () {
      const sheet = notebook.current;
      worker.postMessage({
        type: 'download', form: 'csv', section: sheet.info.section,
        name: baseName(notebook.name) + '-sheet-' + number2(sheet.info.number) + '.csv',
      });
    });
    $('download-svg').addEventListener('click', function () {
      const graph = notebook.current;
      save(graph.blob, baseName(notebook.name) + '-graph-' + number2(graph.info.number) + '.svg');
    });
  })();
}
