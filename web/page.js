// The page: opens a notebook with the file chooser or by a drop, has the
// worker read it, and shows its sections as tabs: sheets as a grid
// (web/page_grid.js) with a bar for the cell under the cursor, a go-to box
// and a find over the kept rows; graphs as their pictures. Every text of the
// notebook reaches the page through textContent, never as markup.
if (typeof document !== 'undefined') {
  (function (P) {
    'use strict';
    const TITLE = 'Notebook viewer';
    const SERVE = 'This page reads notebooks only when it is served over HTTP, not opened from disk: ' +
      'run "python3 -m http.server --bind 127.0.0.1 --directory FOLDER" with the folder that holds ' +
      'index.html, and open http://127.0.0.1:8000/';
    const script = document.currentScript.src;
    const $ = function (id) { return document.getElementById(id); };
    const fileInput = $('file'), view = $('view'), tabs = $('tabs'), message = $('message'),
      notice = $('notice'), progress = $('progress'), counted = $('counted'), downloads = $('downloads'),
      bar = $('bar'), goto = $('goto'), findBox = $('find'), findScope = $('find-scope'),
      findCount = $('find-count');

    let worker = null;
    // {name, sections, current, grid (the current sheet's), find: {key, matches}}
    let notebook = null;

    const element = P.element;

    // The page's state, on the body for styles and scripts: idle, reading,
    // shown, refused (a file the reader does not take) or failed (the
    // reader itself stopped).
    function state(name) {
      document.body.dataset.state = name;
    }

    function say(text, problem) {
      message.textContent = text;
      message.className = problem ? 'problem' : '';
    }

    function baseName(name) {
      const dot = name.lastIndexOf('.');
      return (dot > 0 ? name.slice(0, dot) : name) || 'notebook';
    }

    function number2(n) {
      return (n < 10 ? '0' : '') + n;
    }

    function sheets() {
      return notebook ? notebook.sections.filter(function (s) { return s.kind === 'sheet'; }) : [];
    }

    // ---- the bar: the cell under the cursor, go to, find ----

    function address(sheet, row, column) {
      return P.columnName(sheet, column) + (row + 1);
    }

    function showCell(sheet) {
      const v = sheet.view;
      const empty = sheet.rows === 0 || sheet.columns === 0;
      goto.value = empty ? '' : address(sheet, v.row, v.column);
      goto.removeAttribute('aria-invalid');
      const cell = empty ? null : P.cellAt(sheet, v.row, v.column);
      $('cell-type').textContent = cell ? P.TYPES[cell[2]] : 'blank';
      $('cell-value').textContent = P.value(cell);
      $('cell-shown').textContent = P.shown(cell);
      const rows = Math.abs(v.row - v.anchorRow) + 1, columns = Math.abs(v.column - v.anchorColumn) + 1;
      $('cell-range').textContent = rows * columns > 1
        ? address(sheet, Math.min(v.row, v.anchorRow), Math.min(v.column, v.anchorColumn)) + ':' +
          address(sheet, Math.max(v.row, v.anchorRow), Math.max(v.column, v.anchorColumn)) +
          ' (' + rows + ' × ' + columns + ')'
        : '';
    }

    function clearCell() {
      goto.value = '';
      ['cell-type', 'cell-value', 'cell-shown', 'cell-range'].forEach(function (id) { $(id).textContent = ''; });
    }

    // "C10", "Sheet2!C10" or "'Sheet two'!C10".
    function goTo(text) {
      const bang = text.lastIndexOf('!');
      let sheet = notebook && notebook.current && notebook.current.kind === 'sheet' ? notebook.current : null;
      if (bang >= 0) {
        // The sheet's label, of either case, with or without its spaces
        // ("Sheet2" for "Sheet 2").
        const name = text.slice(0, bang).trim().replace(/^'(.*)'$/, '$1').toLowerCase();
        const bare = function (t) { return t.replace(/\s+/g, ''); };
        sheet = sheets().find(function (s) { return s.info.label.toLowerCase() === name; }) ||
          sheets().find(function (s) { return bare(s.info.label.toLowerCase()) === bare(name); }) || null;
      }
      const at = sheet && P.parseAddress(sheet, text.slice(bang + 1));
      if (!at) {
        goto.setAttribute('aria-invalid', 'true');
        $('cell-range').textContent = 'No such cell: ' + text;
        return;
      }
      showAt(sheet, at.row, at.column);
      notebook.grid.focus();
    }

    function showAt(sheet, row, column) {
      if (notebook.current !== sheet) {
        select(sheet);
      }
      notebook.grid.moveTo(row, column, false);
    }

    // The matches of the find box's text, found again when the text, the
    // scope or the rows read have changed.
    function find(step) {
      const query = findBox.value;
      if (!notebook || query === '') {
        findCount.textContent = '';
        return;
      }
      const scope = findScope.value === 'sheet' && notebook.current && notebook.current.kind === 'sheet'
        ? [notebook.current] : sheets();
      const key = query + '\u0000' + findScope.value + '\u0000' +
        scope.map(function (s) { return s.info.section + ':' + s.batches.length; }).join(',');
      const f = notebook.find;
      const fresh = f.key !== key;
      if (fresh) {
        f.key = key;
        f.matches = P.findCells(scope, query);
      }
      const m = f.matches, count = m.length / 3;
      if (count === 0) {
        findCount.textContent = 'No cell holds it';
        return;
      }
      // From the cursor: the first match after it, or before it going back.
      const here = notebook.current;
      const at = [here ? here.info.section : -1, here && here.view ? here.view.row : 0,
        here && here.view ? here.view.column : 0];
      function order(k) {
        for (let i = 0; i < 3; ++i) {
          if (m[3 * k + i] !== at[i]) return m[3 * k + i] < at[i] ? -1 : 1;
        }
        return 0;
      }
      let k;
      if (step > 0) {
        k = 0;
        while (k < count && order(k) < (fresh ? 0 : 1)) ++k;
        if (k === count) k = 0;
      } else {
        k = count - 1;
        while (k >= 0 && order(k) > -1) --k;
        if (k < 0) k = count - 1;
      }
      const sheet = notebook.sections.find(function (s) { return s.info.section === m[3 * k]; });
      showAt(sheet, m[3 * k + 1], m[3 * k + 2]);
      findCount.textContent = (k + 1) + ' of ' + count;
    }

    // ---- sections ----

    function showGraph(graph) {
      const box = element('div', 'picture fit');
      const size = element('button', '', 'Nominal size');
      size.type = 'button';
      size.id = 'picture-size';
      size.setAttribute('aria-pressed', 'false');
      size.addEventListener('click', function () {
        const nominal = box.classList.toggle('fit') === false;
        size.setAttribute('aria-pressed', nominal ? 'true' : 'false');
      });
      box.appendChild(size);
      if (graph.url) {
        const img = element('img');
        img.alt = graph.info.label;
        img.src = graph.url;
        box.appendChild(img);
      }
      view.replaceChildren(box);
    }

    function select(section) {
      if (notebook.grid) {
        notebook.grid.close();
        notebook.grid = null;
      }
      notebook.current = section;
      notebook.sections.forEach(function (s) {
        s.tab.setAttribute('aria-selected', s === section ? 'true' : 'false');
        s.tab.tabIndex = s === section ? 0 : -1;
      });
      section.tab.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      $('download-csv').disabled = section.kind !== 'sheet';
      $('download-svg').disabled = section.kind !== 'graph' || !section.blob;
      bar.classList.toggle('graph', section.kind !== 'sheet');
      if (section.kind === 'sheet') {
        notebook.grid = P.showSheet(view, section, {
          cursor: showCell,
          values: function () { return $('copy-form').value === 'value'; },
        });
        showCell(section);
      } else {
        clearCell();
        showGraph(section);
      }
    }

    function addSection(section) {
      const tab = element('button', '', section.info.label);
      tab.type = 'button';
      tab.id = 'tab-' + section.info.section;
      tab.setAttribute('role', 'tab');
      tab.setAttribute('aria-controls', 'view');
      tab.tabIndex = -1;
      tab.addEventListener('click', function () { select(section); });
      section.tab = tab;
      tabs.appendChild(tab);
      notebook.sections.push(section);
      if (notebook.sections.length === 1) {
        downloads.hidden = false;
        bar.hidden = false;
        select(section);
      }
    }

    function last() {
      return notebook.sections[notebook.sections.length - 1];
    }

    function refreshShown(sheet) {
      if (notebook.current === sheet && notebook.grid) {
        notebook.grid.refresh();
        showCell(sheet);
      }
    }

    // ---- the worker's messages ----

    function onMessage(e) {
      const m = e.data;
      switch (m.type) {
        case 'sheet':
          addSection(P.newSheet(m.sheet));
          break;
        case 'rows':
          P.addRows(last(), m.text);
          refreshShown(last());
          break;
        case 'widths':
          P.setWidths(last(), m.widths);
          refreshShown(last());
          break;
        case 'endSheet':
          P.setUsed(last(), m.used);
          refreshShown(last());
          break;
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
        case 'progress': {
          const text = m.progress.cells.toLocaleString('en') + ' cells read';
          progress.hidden = false;
          progress.setAttribute('aria-valuetext', text);
          counted.textContent = text;
          break;
        }
        case 'end':
          progress.hidden = true;
          counted.textContent = '';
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
          stopped(m.message, 'refused');
          break;
        case 'failed':
          stopped(m.message, 'failed');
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

    function stopped(text, how) {
      progress.hidden = true;
      counted.textContent = '';
      say(text, true);
      state(how);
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
        worker = null;
      }
      if (notebook) {
        if (notebook.grid) notebook.grid.close();
        notebook.sections.forEach(function (s) { if (s.url) URL.revokeObjectURL(s.url); });
      }
      notebook = { name: name, sections: [], current: null, grid: null, find: { key: '', matches: [] } };
      document.title = name + ' – ' + TITLE;
      tabs.replaceChildren();
      view.replaceChildren();
      notice.hidden = true;
      notice.textContent = '';
      downloads.hidden = true;
      bar.hidden = true;
      clearCell();
      findCount.textContent = '';
      progress.hidden = true;
      counted.textContent = '';
    }

    function openFile(file) {
      reset(file.name);
      state('reading');
      say('Reading ' + file.name + '…');
      try {
        worker = new Worker(script);
      } catch (error) {
        stopped(location.protocol === 'file:' ? SERVE
          : file.name + ': the reader cannot start (' + error.message + '); reload the page', 'failed');
        return;
      }
      worker.onmessage = onMessage;
      worker.onerror = function (e) {
        e.preventDefault();
        stopped(location.protocol === 'file:' ? SERVE
          : file.name + ': the reader stopped (' + (e.message || 'it could not start') +
            '); reload the page and open the notebook again', 'failed');
      };
      worker.postMessage({ type: 'open', file: file });
    }

    state('idle');
    if (location.protocol === 'file:') {
      say(SERVE, true);
    }
    fileInput.addEventListener('change', function () {
      if (fileInput.files.length > 0) {
        openFile(fileInput.files[0]);
      }
      // The same file may be chosen again, after it changed.
      fileInput.value = '';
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
    function gridFocused() {
      return notebook && notebook.grid && document.activeElement === notebook.grid.grid;
    }
    // Copy is offered where nothing of the page's text is selected: the
    // grid copies its selected range.
    document.addEventListener('beforecopy', function (e) {
      if (gridFocused()) {
        e.preventDefault();
      }
    });
    document.addEventListener('copy', function (e) {
      if (gridFocused()) {
        e.clipboardData.setData('text/plain', notebook.grid.copyText());
        e.preventDefault();
      }
    });

    // Tabs: one stop for the list, arrows between its tabs.
    tabs.addEventListener('keydown', function (e) {
      if (!notebook || !notebook.current) return;
      const all = notebook.sections;
      let i = all.indexOf(notebook.current);
      if (e.key === 'ArrowRight') i = (i + 1) % all.length;
      else if (e.key === 'ArrowLeft') i = (i + all.length - 1) % all.length;
      else if (e.key === 'Home') i = 0;
      else if (e.key === 'End') i = all.length - 1;
      else return;
      e.preventDefault();
      select(all[i]);
      all[i].tab.focus();
    });

    goto.addEventListener('keydown', function (e) {
      if (e.key === 'Enter' && notebook) {
        e.preventDefault();
        goTo(goto.value);
      }
    });
    findBox.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') {
        e.preventDefault();
        find(e.shiftKey ? -1 : 1);
      }
    });
    findBox.addEventListener('input', function () { findCount.textContent = ''; });
    $('find-next').addEventListener('click', function () { find(1); });
    $('find-previous').addEventListener('click', function () { find(-1); });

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
  })(self.QpwPage);
}
