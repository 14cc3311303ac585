// The worker: holds the notebook's bytes in the module and reads them, for
// the view or for a download, posting what the module sends to the page.
// Whatever stops it (a module that cannot load, memory that runs out, an
// exception) ends in a 'failed' message that says what to do.
if (typeof document === 'undefined' && typeof importScripts === 'function') {
  (function () {
    'use strict';
    // The module's event numbers (web/page_events.h).
    const SHEET = 1, ROWS = 2, END_SHEET = 3, GRAPH = 4, SVG = 5, PROGRESS = 6, END = 7,
      REFUSED = 8, CHUNK = 9, WIDTHS = 10;
    const SLICE = 1 << 20;  // bytes of the file read at a time
    const HEAD = 4096;  // bytes of the file's head checked before anything is copied
    // The largest notebook the module takes: its bytes and the reading's
    // own memory stay within the module's 2 GB.
    const MOST_BYTES = 1 << 30;
    const FOLD_CHUNKS = 64;  // chunks of a download held before they become a Blob
    const decoder = new TextDecoder();
    let receive = function () {};
    let notebook = 0;
    let broken = '';  // why the module can no longer be used
    const ready = QpwModule({
      qpwEvent: function (event, bytes) { receive(event, bytes); },
    });

    function fail(text) {
      self.postMessage({ type: 'failed', message: text });
    }

    function megabytes(bytes) {
      return (bytes / (1 << 20)).toFixed(0) + ' MB';
    }

    // The module's end after an abort or an exception: it is not called again.
    function broke(name, error) {
      broken = String(error && error.message || error);
      const memory = /memory|alloc|OOM|Cannot enlarge/i.test(broken);
      fail(name + ': ' + (memory
        ? 'the page ran out of memory reading it; close other tabs and open it again, or convert it with qpwview'
        : 'the reader stopped (' + broken + '); reload the page and open it again, or convert it with qpwview'));
    }

    // The view's events, as messages; rows stay text until the page shows them.
    function viewEvent(event, bytes) {
      const text = decoder.decode(bytes);
      switch (event) {
        case SHEET: self.postMessage({ type: 'sheet', sheet: JSON.parse(text) }); break;
        case ROWS: self.postMessage({ type: 'rows', text: text }); break;
        case WIDTHS: self.postMessage({ type: 'widths', widths: JSON.parse(text) }); break;
        case END_SHEET: self.postMessage({ type: 'endSheet', used: JSON.parse(text) }); break;
        case GRAPH: self.postMessage({ type: 'graph', graph: JSON.parse(text) }); break;
        case SVG: self.postMessage({ type: 'svg', svg: new Blob([bytes], { type: 'image/svg+xml' }) }); break;
        case PROGRESS: self.postMessage({ type: 'progress', progress: JSON.parse(text) }); break;
        case END: self.postMessage({ type: 'end', end: JSON.parse(text) }); break;
        case REFUSED: self.postMessage({ type: 'refused', message: text }); break;
      }
    }

    function withName(m, name, call) {
      const size = m.lengthBytesUTF8(name) + 1;
      const namePtr = m._malloc(size);
      m.stringToUTF8(name, namePtr, size);
      try {
        return call(namePtr);
      } finally {
        m._free(namePtr);
      }
    }

    // The file's head is checked first, from a slice of it: a file that is
    // no notebook is refused before any more of it is read. A notebook is
    // then read in slices straight into the module's copy, so that its bytes
    // are held once.
    function open(m, file) {
      const reader = new FileReaderSync();
      let head;
      try {
        head = new Uint8Array(reader.readAsArrayBuffer(file.slice(0, Math.min(file.size, HEAD))));
      } catch (error) {
        self.postMessage({ type: 'refused', message: file.name + ': cannot be read' });
        return;
      }
      const headPtr = m._malloc(Math.max(1, head.length));
      m.HEAPU8.set(head, headPtr);
      const known = withName(m, file.name, function (namePtr) {
        receive = viewEvent;
        return m._qpw_check_head(headPtr, head.length, namePtr);
      });
      m._free(headPtr);
      if (!known) {
        return;
      }
      if (file.size > MOST_BYTES) {
        self.postMessage({
          type: 'refused',
          message: file.name + ': a notebook of ' + megabytes(file.size) + ' is more than this page can hold (' +
            megabytes(MOST_BYTES) + '); convert it with qpwview instead',
        });
        return;
      }
      if (notebook) {
        m._qpw_notebook_delete(notebook);
        notebook = 0;
      }
      notebook = withName(m, file.name, function (namePtr) {
        return m._qpw_notebook_new(file.size, namePtr);
      });
      const bytes = m._qpw_notebook_bytes(notebook);
      try {
        for (let at = 0; at < file.size; at += SLICE) {
          const slice = reader.readAsArrayBuffer(file.slice(at, at + SLICE));
          m.HEAPU8.set(new Uint8Array(slice), bytes + at);
        }
      } catch (error) {
        self.postMessage({ type: 'refused', message: file.name + ': cannot be read' });
        return;
      }
      receive = viewEvent;
      m._qpw_view(notebook);
    }

    // A download: the chunks the module writes, as one Blob, into which
    // they are folded as they come so that the worker holds few of them.
    function download(m, request) {
      let parts = [];
      let refusal = '';
      receive = function (event, bytes) {
        if (event === CHUNK) {
          parts.push(bytes);
          if (parts.length === FOLD_CHUNKS) {
            parts = [new Blob(parts)];
          }
        } else if (event === REFUSED) {
          refusal = decoder.decode(bytes);
        }
      };
      if (request.form === 'json') {
        m._qpw_json(notebook);
      } else {
        m._qpw_csv(notebook, request.section);
      }
      self.postMessage({
        type: 'download', name: request.name, refusal: refusal,
        blob: new Blob(parts, { type: request.form === 'json' ? 'application/json' : 'text/csv' }),
      });
    }

    self.onmessage = function (e) {
      const request = e.data;
      const name = request.type === 'open' ? request.file.name : request.name;
      ready.then(function (m) {
        if (broken) {
          fail(name + ': the reader stopped earlier (' + broken + '); reload the page and open the notebook again');
          return;
        }
        try {
          if (request.type === 'open') {
            open(m, request.file);
          } else if (request.type === 'download' && notebook) {
            download(m, request);
          }
        } catch (error) {
          broke(name, error);
        }
      }, function (error) {
        fail('The reader (qpwview.wasm) cannot be loaded: ' + String(error && error.message || error) +
          '; reload the page, or serve its folder over HTTP');
      });
    };
  })();
}
