// The worker: holds the notebook's bytes in the module and reads them, for
// the view or for a download, posting what the module sends to the page.
if (typeof document === 'undefined' && typeof importScripts === 'function') {
  (function () {
    'use strict';
    // The module's event numbers (web/page_events.h).
    const SHEET = 1, ROWS = 2, END_SHEET = 3, GRAPH = 4, SVG = 5, PROGRESS = 6, END = 7,
      REFUSED = 8, CHUNK = 9;
    const SLICE = 1 << 20;  // bytes of the file read at a time
    const FOLD_CHUNKS = 64;  // chunks of a download held before they become a Blob
    const decoder = new TextDecoder();
    let receive = function () {};
    const ready = QpwModule({
      qpwEvent: function (event, bytes) { receive(event, bytes); },
    });
    let notebook = 0;

    // The view's events, as messages; rows stay text until the page shows them.
    function viewEvent(event, bytes) {
      const text = decoder.decode(bytes);
      switch (event) {
        case SHEET: self.postMessage({ type: 'sheet', sheet: JSON.parse(text) }); break;
        case ROWS: self.postMessage({ type: 'rows', text: text }); break;
        case END_SHEET: self.postMessage({ type: 'endSheet', used: JSON.parse(text) }); break;
        case GRAPH: self.postMessage({ type: 'graph', graph: JSON.parse(text) }); break;
        case SVG: self.postMessage({ type: 'svg', svg: new Blob([bytes], { type: 'image/svg+xml' }) }); break;
        case PROGRESS: self.postMessage({ type: 'progress', progress: JSON.parse(text) }); break;
        case END: self.postMessage({ type: 'end', end: JSON.parse(text) }); break;
        case REFUSED: self.postMessage({ type: 'refused', message: text }); break;
      }
    }

    // The file is read in slices straight into the module's copy, so that
    // its bytes are held once.
    function open(m, file) {
      if (notebook) {
        m._qpw_notebook_delete(notebook);
      }
      const size = m.lengthBytesUTF8(file.name) + 1;
      const namePtr = m._malloc(size);
      m.stringToUTF8(file.name, namePtr, size);
      notebook = m._qpw_notebook_new(file.size, namePtr);
      m._free(namePtr);
      const bytes = m._qpw_notebook_bytes(notebook);
      const reader = new FileReaderSync();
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
      ready.then(function (m) {
        if (e.data.type === 'open') {
          open(m, e.data.file);
        } else if (e.data.type === 'download' && notebook) {
          download(m, e.data);
        }
      });
    };
  })();
}
