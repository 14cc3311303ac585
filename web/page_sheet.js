// The page's copy of a sheet: its rows as the batches of text the worker
// sends (decoded only when a row is shown or searched), its columns' widest
// numbers, and the find over the kept rows of one sheet or all of them.
if (typeof document !== 'undefined') {
  self.QpwPage = self.QpwPage || {};
  (function (P) {
    'use strict';
    const PARSED_BATCHES = 16;  // decoded batches kept for the rows in view

    // A cell of a row event: [shown, style, type, value]; the value only
    // where it is not the shown text (web/page_events.h).
    P.TYPES = ['number', 'date', 'time', 'datetime', 'text'];
    P.shown = function (cell) { return cell ? cell[0] : ''; };
    P.value = function (cell) { return cell ? (cell.length > 3 ? cell[3] : cell[0]) : ''; };
    P.isLabel = function (cell) { return !!cell && cell[2] === 4; };

    P.newSheet = function (info) {
      return {
        kind: 'sheet', info: info, batches: [], parsed: new Map(), rows: 0, columns: 0,
        numberWidths: [], layout: 0,
        // Where the reader was: the cell cursor, the other corner of the
        // selection, the scroll position.
        view: { row: 0, column: 0, anchorRow: 0, anchorColumn: 0, top: 0, left: 0 },
      };
    };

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

    P.addRows = function (sheet, text) {
      // A batch starts "[[row," and its last row starts after the last "]],[".
      const first = parseInt(text.slice(2), 10);
      const at = text.lastIndexOf(']],[');
      const last = at < 0 ? first : parseInt(text.slice(at + 4), 10);
      sheet.batches.push({ first: first, last: last, text: text });
      sheet.rows = last + 1;
      const rows = decoded(sheet, sheet.batches[sheet.batches.length - 1]);
      let columns = sheet.columns;
      rows.forEach(function (cells) { columns = Math.max(columns, cells.length); });
      if (columns !== sheet.columns) {
        sheet.columns = columns;
        ++sheet.layout;
      }
    };

    P.setWidths = function (sheet, widths) {
      sheet.numberWidths = widths;
      ++sheet.layout;
    };

    P.setUsed = function (sheet, used) {
      if (used.columns !== sheet.columns) {
        ++sheet.layout;
      }
      sheet.rows = used.rows;
      sheet.columns = used.columns;
    };

    // The cells of a row (from 0), or undefined for a row without any.
    P.rowCells = function (sheet, row) {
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
    };

    P.cellAt = function (sheet, row, column) {
      const cells = P.rowCells(sheet, row);
      return (cells && cells[column]) || null;
    };

    // A column's width in characters, as the text form makes it: the
    // notebook's width, widened to its name and to its widest number.
    P.columnCharacters = function (sheet, i) {
      const c = sheet.info.columns[i];
      return Math.max(c ? Math.min(c.width, 255) : 9, c ? c.name.length : 1, sheet.numberWidths[i] || 0);
    };

    P.columnName = function (sheet, i) {
      const c = sheet.info.columns[i];
      return c ? c.name : '';
    };

    // ---- find ----

    // A text as it stands in a batch (web/page_events.h's JSON texts).
    function jsonText(text) {
      return text.replace(/["\\\u0000-\u001f\u007f-\u009f]/g, function (c) {
        if (c === '"' || c === '\\') return '\\' + c;
        if (c === '\n') return '\\n';
        if (c === '\r') return '\\r';
        if (c === '\t') return '\\t';
        return '\\u00' + (c.charCodeAt(0) < 16 ? '0' : '') + c.charCodeAt(0).toString(16);
      });
    }

    function pattern(text) {
      return new RegExp(text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&'), 'i');
    }

    // The cells whose shown text holds `query` (letters of either case), in
    // the order of the sections given, row by row: [section index, row,
    // column, ...]. A batch whose text cannot hold it is not decoded.
    P.findCells = function (sheets, query) {
      const inCell = pattern(query);
      const inBatch = pattern(jsonText(query));
      const found = [];
      sheets.forEach(function (sheet) {
        sheet.batches.forEach(function (batch) {
          if (!inBatch.test(batch.text)) {
            return;
          }
          const rows = JSON.parse(batch.text);
          for (let k = 0; k < rows.length; ++k) {
            const cells = rows[k][1];
            for (let c = 0; c < cells.length; ++c) {
              if (cells[c] && inCell.test(cells[c][0])) {
                found.push(sheet.info.section, rows[k][0], c);
              }
            }
          }
        });
      });
      return found;
    };

    // ---- copy ----

    // A field of tab-separated text: quoted where it holds a tab, a line
    // break or a quote, as spreadsheets read it.
    function field(text) {
      return /[\t\n\r"]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
    }

    // The range's cells as tab-separated lines, their shown texts or values.
    P.rangeText = function (sheet, top, left, bottom, right, values) {
      const lines = [];
      for (let r = top; r <= bottom; ++r) {
        const cells = P.rowCells(sheet, r) || [];
        const fields = [];
        for (let c = left; c <= right; ++c) {
          const cell = cells[c] || null;
          fields.push(field(values ? P.value(cell) : P.shown(cell)));
        }
        lines.push(fields.join('\t'));
      }
      return lines.join('\n');
    };

    // ---- addresses ----

    // "B7" as {column, row} of the sheet (from 0), or null.
    P.parseAddress = function (sheet, text) {
      const m = /^\s*([A-Za-z]{1,3})\s*([0-9]{1,7})\s*$/.exec(text);
      if (!m) {
        return null;
      }
      let column = 0;
      for (const ch of m[1].toUpperCase()) {
        column = column * 26 + (ch.charCodeAt(0) - 64);
      }
      column = column - 1 - sheet.info.firstColumn;
      const row = parseInt(m[2], 10) - 1;
      return column >= 0 && row >= 0 ? { column: column, row: row } : null;
    };
  })(self.QpwPage);
}
