// A sheet's grid: only the rows and columns in view are built, cells placed
// at their column's offset. A label longer than its column runs over the
// empty cells beside it (right of a left-aligned one, left of a
// right-aligned one, both ways of a centred one), as the text form lays it
// out; where it must still be cut, the cell is marked and holds its whole
// text as its title. A cell cursor and a selected range, moved by the mouse
// and the keyboard, stand over the cells.
if (typeof document !== 'undefined') {
  self.QpwPage = self.QpwPage || {};
  (function (P) {
    'use strict';
    const ROW = 22;  // px, a row's height, as .grid .row in the page's style
    const PAD = 5;   // px, a cell's padding on each side, as .grid .cell
    const EXTRA_ROWS = 6;     // built above and below the rows in view
    // Built left and right of the columns in view; they are built again once
    // the view leaves the columns built.
    const EXTRA_COLUMNS = 3;
    const LEFT = 0, RIGHT = 1, CENTRE = 2;

    let measure = null;  // the grid font's character width and a canvas to measure texts

    // An element of the page, its text set as text, never as markup; the page
    // makes its own with it too.
    P.element = function (tag, className, text) {
      const e = document.createElement(tag);
      if (className) {
        e.className = className;
      }
      if (text !== undefined) {
        e.textContent = text;
      }
      return e;
    };
    const element = P.element;

    function metrics(grid) {
      if (!measure) {
        const probe = element('span', 'cell', '0'.repeat(100));
        grid.appendChild(probe);
        const width = probe.getBoundingClientRect().width - 2 * PAD;
        const style = getComputedStyle(probe);
        const font = style.fontSize + ' ' + style.fontFamily;
        probe.remove();
        if (!(width > 0)) {
          return { ch: 8, width: function (text) { return text.length * 8; } };
        }
        const context = document.createElement('canvas').getContext('2d');
        const fonts = ['', 'bold ', 'italic ', 'italic bold '].map(function (f) { return f + font; });
        measure = {
          ch: width / 100,
          // The widest line of a text in the cell's font (bold 1, italic 2).
          width: function (text, style) {
            const f = fonts[style & 3];
            if (context.font !== f) {
              context.font = f;
            }
            let most = 0;
            text.split('\n').forEach(function (line) {
              most = Math.max(most, context.measureText(line).width);
            });
            return most;
          },
        };
      }
      return measure;
    }

    // The class list of a cell's style number (web/page_writer.h).
    function cellClasses(style) {
      let classes = 'cell';
      const alignment = style >> 4;
      if (alignment === RIGHT) classes += ' r';
      else if (alignment === CENTRE) classes += ' c';
      if (style & 1) classes += ' b';
      if (style & 2) classes += ' i';
      if (style & 4) classes += ' u';
      if (style & 8) classes += ' s';
      return classes;
    }

    // hooks: cursor(sheet) after the cursor moved; values() true when a
    // copy takes the cells' values rather than their shown texts.
    P.showSheet = function (view, sheet, hooks) {
      const grid = element('div', 'grid');
      grid.tabIndex = 0;
      grid.setAttribute('role', 'grid');
      grid.setAttribute('aria-label', sheet.info.label);
      grid.setAttribute('aria-multiselectable', 'true');
      grid.setAttribute('aria-readonly', 'true');
      const head = element('div', 'head');
      head.setAttribute('role', 'rowgroup');
      const headRow = element('div', 'row');
      headRow.setAttribute('role', 'row');
      headRow.setAttribute('aria-rowindex', '1');
      const corner = element('div', 'n');
      corner.setAttribute('role', 'columnheader');
      corner.setAttribute('aria-colindex', '1');
      corner.setAttribute('aria-label', 'Row');
      headRow.appendChild(corner);
      head.appendChild(headRow);
      const body = element('div', 'body');
      body.setAttribute('role', 'rowgroup');
      const lines = element('div', 'lines');
      const rowsBox = element('div', 'rows');
      const range = element('div', 'range');
      const cursor = element('div', 'cursor');
      [lines, range, cursor].forEach(function (e) { e.setAttribute('aria-hidden', 'true'); });
      body.append(lines, rowsBox, range, cursor);
      grid.append(head, body);
      view.replaceChildren(grid);

      const v = sheet.view;
      let lefts = new Float64Array(1);  // each column's offset, and the end of the last
      let layoutKey = -1;
      let rowHead = 0;  // px, the row numbers' width
      let built = { c0: -1, c1: -1, layout: -1, rows: new Map(), cursorCell: null };

      function columnAt(x) {
        let lo = 0, hi = sheet.columns;
        while (lo < hi) {
          const mid = (lo + hi + 1) >> 1;
          if (lefts[mid] <= x) lo = mid;
          else hi = mid - 1;
        }
        return Math.min(lo, Math.max(0, sheet.columns - 1));
      }

      function layout() {
        const m = metrics(grid);
        const numbers = Math.ceil((Math.max(3, String(sheet.rows).length) + 1) * m.ch) + 2 * PAD;
        body.style.height = sheet.rows * ROW + 'px';
        if (layoutKey === sheet.layout && numbers === rowHead) {
          return;
        }
        layoutKey = sheet.layout;
        rowHead = numbers;
        lefts = new Float64Array(sheet.columns + 1);
        for (let i = 0; i < sheet.columns; ++i) {
          lefts[i + 1] = lefts[i] + Math.ceil(P.columnCharacters(sheet, i) * m.ch) + 2 * PAD + 1;
        }
        const width = rowHead + lefts[sheet.columns] + 'px';
        head.style.width = width;
        body.style.width = width;
        grid.style.setProperty('--row-head', rowHead + 'px');
        built.layout = -1;
      }

      function blank(cells, i) {
        return !cells[i];
      }

      // A cell of row `cells` at column i: its text placed by its alignment
      // within its column, or over the empty cells its label runs into.
      function cellElement(cells, i) {
        const cell = cells[i];
        const text = cell[0], style = cell[1];
        const alignment = style >> 4;
        const ownLeft = lefts[i], ownRight = lefts[i + 1];
        // A number's column is as wide as its characters (the grid's font is
        // of one width); a label is measured.
        const label = P.isLabel(cell);
        const width = label ? metrics(grid).width(text, style) : text.length * metrics(grid).ch;
        const twoLines = text.indexOf('\n') >= 0;
        let from = ownLeft, to = ownRight;
        if (label && width + 2 * PAD > ownRight - ownLeft) {
          if (alignment !== LEFT) {
            let j = i;
            while (j > 0 && blank(cells, j - 1)) --j;
            from = lefts[j];
          }
          if (alignment !== RIGHT) {
            let j = i + 1;
            while (j < sheet.columns && blank(cells, j)) ++j;
            to = j >= sheet.columns ? Infinity : lefts[j];
          }
        }
        const x = alignment === RIGHT ? ownRight - PAD - width
          : alignment === CENTRE ? (ownLeft + ownRight - width) / 2
            : ownLeft + PAD;
        const cut = twoLines || x < from - 0.5 || x + width > to + 0.5;
        let div;
        if (!cut && from === ownLeft && to === ownRight) {
          div = element('div', cellClasses(style), text);
          div.style.left = rowHead + ownLeft + 'px';
          div.style.width = ownRight - ownLeft + 'px';
        } else {
          if (to === Infinity) {
            to = Math.max(ownRight, x + width + PAD);
          }
          div = element('div', cellClasses(style) + ' spill' + (cut ? ' cut' : ''));
          const span = element('span', '', text);
          span.style.left = x - from + 'px';
          div.appendChild(span);
          div.style.left = rowHead + from + 'px';
          div.style.width = to - from + 'px';
          if (cut) {
            div.title = text;
          }
        }
        div.setAttribute('role', 'gridcell');
        div.setAttribute('aria-colindex', String(i + 2));
        return div;
      }

      // The selected columns of row r, or null where it is not selected.
      function selected(r) {
        if (r < Math.min(v.row, v.anchorRow) || r > Math.max(v.row, v.anchorRow)) {
          return null;
        }
        return { left: Math.min(v.column, v.anchorColumn), right: Math.max(v.column, v.anchorColumn) };
      }

      // The selected cells of the rows built, for the screen reader.
      function markSelected() {
        built.rows.forEach(function (row, r) {
          const picked = selected(r);
          for (let cell = row.firstElementChild; cell; cell = cell.nextElementSibling) {
            const i = Number(cell.getAttribute('aria-colindex')) - 2;
            if (i >= 0 && picked && i >= picked.left && i <= picked.right) {
              cell.setAttribute('aria-selected', 'true');
            } else {
              cell.removeAttribute('aria-selected');
            }
          }
        });
      }

      // The columns of a row built for columns c0 .. c1 - 1: those, and
      // beyond them the labels that run into them.
      function rowSpan(cells, c0, c1) {
        let from = c0, to = Math.min(c1, cells.length);
        let j = c0 - 1;
        while (j >= 0 && blank(cells, j)) --j;
        if (j >= 0 && P.isLabel(cells[j])) from = j;
        let k = c1;
        while (k < cells.length && blank(cells, k)) ++k;
        if (k < cells.length && P.isLabel(cells[k])) to = k + 1;
        return { from: from, to: to };
      }

      // Adds the row's cells of columns from .. to - 1 but those in `have`.
      function addCells(row, r, cells, span, have) {
        const picked = selected(r);
        for (let i = span.from; i < span.to; ++i) {
          if (cells[i] && !(have && have.has(i))) {
            const cell = cellElement(cells, i);
            if (picked && i >= picked.left && i <= picked.right) {
              cell.setAttribute('aria-selected', 'true');
            }
            row.appendChild(cell);
          }
        }
      }

      function rowElement(r, c0, c1) {
        const row = element('div', 'row');
        row.setAttribute('role', 'row');
        row.setAttribute('aria-rowindex', String(r + 2));
        row.style.top = r * ROW + 'px';
        const n = element('div', 'n', String(r + 1));
        n.setAttribute('role', 'rowheader');
        n.setAttribute('aria-colindex', '1');
        row.appendChild(n);
        const cells = P.rowCells(sheet, r) || [];
        addCells(row, r, cells, rowSpan(cells, c0, c1), null);
        return row;
      }

      // A built row moved to columns c0 .. c1 - 1: the cells that left are
      // removed, those that came are added.
      function shiftRow(row, r, c0, c1) {
        const cells = P.rowCells(sheet, r) || [];
        const span = rowSpan(cells, c0, c1);
        const have = new Set();
        for (let cell = row.firstElementChild.nextElementSibling; cell;) {
          const next = cell.nextElementSibling;
          const i = Number(cell.getAttribute('aria-colindex')) - 2;
          if (i < span.from || i >= span.to || cell.classList.contains('blank')) {
            cell.remove();
          } else {
            have.add(i);
          }
          cell = next;
        }
        addCells(row, r, cells, span, have);
      }

      function buildHead(c0, c1) {
        corner.style.width = rowHead + 'px';
        const fragment = document.createDocumentFragment();
        fragment.appendChild(corner);
        const lineBits = document.createDocumentFragment();
        for (let i = c0; i < c1; ++i) {
          const col = element('div', 'col', P.columnName(sheet, i));
          col.setAttribute('role', 'columnheader');
          col.setAttribute('aria-colindex', String(i + 2));
          col.style.left = rowHead + lefts[i] + 'px';
          col.style.width = lefts[i + 1] - lefts[i] + 'px';
          fragment.appendChild(col);
          const line = element('div', 'line');
          line.style.left = rowHead + lefts[i + 1] - 1 + 'px';
          lineBits.appendChild(line);
        }
        headRow.replaceChildren(fragment);
        lines.replaceChildren(lineBits);
      }

      // The cursor's cell is an element of the grid, for the screen reader's
      // active descendant, even where it is blank.
      function placeCursor() {
        if (built.cursorCell) {
          built.cursorCell.removeAttribute('id');
          if (built.cursorCell.classList.contains('blank')) built.cursorCell.remove();
          built.cursorCell = null;
        }
        if (sheet.rows === 0 || sheet.columns === 0) {
          cursor.hidden = range.hidden = true;
          grid.removeAttribute('aria-activedescendant');
          return;
        }
        const r = Math.min(v.row, sheet.rows - 1), c = Math.min(v.column, sheet.columns - 1);
        cursor.hidden = range.hidden = false;
        place(cursor, r, c, r, c);
        place(range, Math.min(r, v.anchorRow), Math.min(c, v.anchorColumn),
          Math.max(r, v.anchorRow), Math.max(c, v.anchorColumn));
        const row = built.rows.get(r);
        if (!row) {
          grid.removeAttribute('aria-activedescendant');
          return;
        }
        let cell = row.querySelector('[aria-colindex="' + (c + 2) + '"]');
        if (!cell) {
          cell = element('div', 'cell blank');
          cell.setAttribute('role', 'gridcell');
          cell.setAttribute('aria-colindex', String(c + 2));
          cell.style.left = rowHead + lefts[c] + 'px';
          cell.style.width = lefts[c + 1] - lefts[c] + 'px';
          cell.setAttribute('aria-selected', 'true');
          row.appendChild(cell);
        }
        cell.id = 'cursor-cell';
        built.cursorCell = cell;
        grid.setAttribute('aria-activedescendant', 'cursor-cell');
      }

      function place(box, top, left, bottom, right) {
        const r = Math.min(Math.max(0, sheet.columns - 1), right);
        box.style.left = rowHead + lefts[Math.min(left, r)] + 'px';
        box.style.width = lefts[r + 1] - lefts[Math.min(left, r)] + 'px';
        box.style.top = top * ROW + 'px';
        box.style.height = (bottom - top + 1) * ROW + 'px';
      }

      let closed = false;
      function render() {
        if (closed) {
          return;
        }
        layout();
        grid.setAttribute('aria-rowcount', String(sheet.rows + 1));
        grid.setAttribute('aria-colcount', String(sheet.columns + 1));
        const top = grid.scrollTop, left = grid.scrollLeft;
        const height = grid.clientHeight, width = grid.clientWidth;
        v.top = top;
        v.left = left;
        const first = Math.max(0, Math.floor(top / ROW) - EXTRA_ROWS);
        const end = Math.min(sheet.rows, Math.ceil((top + height - ROW) / ROW) + EXTRA_ROWS);
        const shownFirst = columnAt(left), shownEnd = Math.min(sheet.columns, columnAt(left + width - rowHead) + 1);
        if (shownFirst < built.c0 || shownEnd > built.c1 || built.layout !== layoutKey) {
          const c0 = Math.max(0, shownFirst - EXTRA_COLUMNS);
          const c1 = Math.min(sheet.columns, shownEnd + EXTRA_COLUMNS);
          if (built.layout === layoutKey) {
            built.rows.forEach(function (row, r) {
              if (r >= first && r < end) shiftRow(row, r, c0, c1);
            });
          } else {
            built.rows.forEach(function (row) { row.remove(); });
            built.rows.clear();
            built.cursorCell = null;
            built.layout = layoutKey;
          }
          built.c0 = c0;
          built.c1 = c1;
          buildHead(c0, c1);
        }
        built.rows.forEach(function (row, r) {
          if (r < first || r >= end) {
            row.remove();
            built.rows.delete(r);
          }
        });
        const fragment = document.createDocumentFragment();
        for (let r = first; r < end; ++r) {
          if (!built.rows.has(r)) {
            const row = rowElement(r, built.c0, built.c1);
            built.rows.set(r, row);
            fragment.appendChild(row);
          }
        }
        rowsBox.appendChild(fragment);
        lines.style.top = first * ROW + 'px';
        lines.style.height = (end - first) * ROW + 'px';
        placeCursor();
      }

      let pending = false;
      function refresh() {
        if (!pending) {
          pending = true;
          requestAnimationFrame(function () { pending = false; render(); });
        }
      }

      function scrollIntoView(r, c) {
        const x = lefts[c], w = lefts[c + 1] - lefts[c];
        const across = grid.clientWidth - rowHead;
        if (x < grid.scrollLeft || w > across) grid.scrollLeft = x;
        else if (x + w > grid.scrollLeft + across) grid.scrollLeft = x + w - across;
        const y = r * ROW, down = grid.clientHeight - ROW;
        if (y < grid.scrollTop) grid.scrollTop = y;
        else if (y + ROW > grid.scrollTop + down) grid.scrollTop = y + ROW - down;
      }

      // Moves the cursor to (r, c), the selection with it or, `extend`,
      // from its other corner.
      function moveTo(r, c, extend) {
        v.row = Math.max(0, Math.min(r, sheet.rows - 1));
        v.column = Math.max(0, Math.min(c, sheet.columns - 1));
        if (!extend) {
          v.anchorRow = v.row;
          v.anchorColumn = v.column;
        }
        layout();
        scrollIntoView(v.row, v.column);
        render();
        markSelected();
        hooks.cursor(sheet);
      }

      grid.addEventListener('keydown', function (e) {
        const page = Math.max(1, Math.floor((grid.clientHeight - ROW) / ROW) - 1);
        const ctrl = e.ctrlKey || e.metaKey;
        let r = v.row, c = v.column;
        switch (e.key) {
          case 'ArrowUp': r -= 1; break;
          case 'ArrowDown': r += 1; break;
          case 'ArrowLeft': c -= 1; break;
          case 'ArrowRight': c += 1; break;
          case 'PageUp': r -= page; break;
          case 'PageDown': r += page; break;
          case 'Home': c = 0; if (ctrl) r = 0; break;
          case 'End': c = sheet.columns - 1; if (ctrl) r = sheet.rows - 1; break;
          case 'a':
          case 'A':
            if (!ctrl) return;
            e.preventDefault();
            moveTo(0, 0, false);
            moveTo(sheet.rows - 1, sheet.columns - 1, true);
            return;
          default: return;
        }
        e.preventDefault();
        moveTo(r, c, e.shiftKey);
      });

      function cellAtPoint(e) {
        const box = body.getBoundingClientRect();
        const x = e.clientX - box.left - rowHead, y = e.clientY - box.top;
        return { row: Math.floor(y / ROW), column: x < 0 ? 0 : columnAt(x) };
      }

      let dragging = false;
      body.addEventListener('pointerdown', function (e) {
        if (e.button !== 0 || sheet.rows === 0) return;
        e.preventDefault();
        grid.focus({ preventScroll: true });
        const at = cellAtPoint(e);
        moveTo(at.row, at.column, e.shiftKey);
        dragging = true;
        body.setPointerCapture(e.pointerId);
      });
      body.addEventListener('pointermove', function (e) {
        if (dragging) {
          const at = cellAtPoint(e);
          if (at.row !== v.row || at.column !== v.column) moveTo(at.row, at.column, true);
        }
      });
      body.addEventListener('pointerup', function () { dragging = false; });
      grid.addEventListener('scroll', refresh);
      const resize = new ResizeObserver(refresh);
      resize.observe(grid);

      layout();
      grid.scrollTop = v.top;
      grid.scrollLeft = v.left;
      render();

      return {
        grid: grid,
        refresh: refresh,
        moveTo: moveTo,
        focus: function () { grid.focus({ preventScroll: true }); },
        // The selected range as tab-separated text.
        copyText: function () {
          if (sheet.rows === 0 || sheet.columns === 0) return '';
          return P.rangeText(sheet, Math.min(v.row, v.anchorRow), Math.min(v.column, v.anchorColumn),
            Math.max(v.row, v.anchorRow), Math.max(v.column, v.anchorColumn), hooks.values());
        },
        close: function () {
          closed = true;
          resize.disconnect();
        },
      };
    };
  })(self.QpwPage);
}
