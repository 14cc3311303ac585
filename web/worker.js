// The worker: holds the notebook's bytes in the module and reads them, for
// the view or for a download, posting what the module sends to the page.
if (typeof document === 'undefined' && typeof importScripts === 'function') {
  (function () {
    'use strict';
    // The module's event numbers (web/page_events.h).
    const SHEET = 1, ROWS = 2, END_SHEET = 3, GRAPH = 4, SVG = 5, PROGRESS = 6, END = 7,
      REFUSED = 8, CHUNK = 9;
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

    function open(m, name, buffer) {
      if (notebook) {
        m._qpw_notebook_delete(notebook);
      }
      const size = m.lengthBytesUTF8(name) + 1;
      const namePtr = m._malloc(size);
      m.stringToUTF8(name, namePtr, size);
      notebook = m._qpw_notebook_new(buffer.byteLength, namePtr);
      m._free(namePtr);
      m.HEAPU8.set(new Uint8Array(buffer), m._qpw_notebook_bytes(notebook));
      receive = viewEvent;
      const status = m._qpw_view(notebook);
      self.postMessage({ type: 'done', status: status });
    }

    // A download: the chunks the module writes, as one Blob.
    function download(m, request) {
      const parts = [];
      let refusal = '';
      receive = function (event, bytes) {
        if (event === CHUNK) {
          parts.push(bytes);
        } else if (event === REFUSED) {
          refusal = decoder.decode(bytes);
        }
      };
      const status = request.form === 'json' ? m._qpw_json(notebook) : m._qpw_csv(notebook, request.sheet);
      const type = request.form === 'json' ? 'application/json' : 'text/csv';
      self.postMessage({
        type: 'download', name: request.name, status: status, refusal: refusal,
        blob: new Blob(parts, { type: type }),
      });
    }

    self.onmessage = function (e) {
      ready.then(function (m) {
        if (e.data.type === 'open') {
          open(m, e.data.name, e.data.buffer);
        } else if (e.data.type === 'download' && notebook) {
          download(m, e.data);
        }
      });
    };
  })();
}
