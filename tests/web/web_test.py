#!/usr/bin/python3
"""The notebook viewer page (web/dist) in headless Chromium.

A server on 127.0.0.1, started and stopped here, serves the page with its own
Content-Security-Policy also as a header (so the worker runs under it too).
Notebooks are opened through the file input (one by a drop) and what the page
shows is checked against qpwview: the grid's cells against --format json (each
cell's text shown whole, or marked cut with its whole text as its title; a
number never cut), the downloads against --format json, --format csv --sheet N
and --svg, the notice of a damaged notebook against its "incomplete" line, the
message of a refused file against qpwview's; labels that are markup must stay
text. The reader's tools are driven as a person would: the keyboard, a range
copied, find and go to, a window resized, the accessibility tree.

  web_test.py --dist web/dist --build build [--figures] [--screenshot PNG] [unittest options]

--figures also times the page: a notebook of 1,000,000 cells to its first rows
on screen and to the end of its reading, its JSON download, the frames while
scrolling it and a sheet of 256 columns, the find of its last row's cell, and
the refusal of a 3 GB file; --screenshot PNG saves the page with the sample
open.
"""
import argparse
import base64
import csv
import functools
import http.server
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ARGS = None
WAIT = 60  # seconds for a page state

# The grid's cells as the page builds them, scrolling through the whole sheet
# down and across: {"row,column": [text, classes, whole, cut, title]} (whole:
# the text stands wholly within its box), the header's names by column, and
# the most cell elements built at once.
COLLECT_GRID = """
const done = arguments[arguments.length - 1];
const grid = document.querySelector('#view .grid');
const frame = () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
const whole = c => {
  if (c.textContent.includes('\\n')) return false;
  const span = c.firstElementChild;
  if (!span) return c.scrollWidth <= c.clientWidth;
  const box = c.getBoundingClientRect(), text = span.getBoundingClientRect();
  return text.left >= box.left - 0.5 && text.right <= box.right + 0.5;
};
(async () => {
  const cells = {}, heads = {};
  let most = 0;
  const collect = () => {
    most = Math.max(most, grid.querySelectorAll('.body .cell').length);
    grid.querySelectorAll('.body .row').forEach(row => {
      const r = row.getAttribute('aria-rowindex') - 2;
      row.querySelectorAll('.cell:not(.blank)').forEach(c => {
        const classes = [...c.classList].filter(k => !['cell', 'spill', 'cut'].includes(k));
        cells[r + ',' + (c.getAttribute('aria-colindex') - 2)] =
          [c.textContent, classes.join(' '), whole(c), c.classList.contains('cut'), c.title];
      });
    });
    grid.querySelectorAll('.head .col').forEach(h => { heads[h.getAttribute('aria-colindex') - 2] = h.textContent; });
  };
  grid.scrollTop = 0;
  for (;;) {
    grid.scrollLeft = 0;
    for (;;) {
      await frame();
      collect();
      const left = grid.scrollLeft;
      grid.scrollLeft += grid.clientWidth - 120;
      if (grid.scrollLeft === left) break;
    }
    const top = grid.scrollTop;
    grid.scrollTop += grid.clientHeight - 44;
    if (grid.scrollTop === top) break;
  }
  done({cells: cells, heads: heads, most: most});
})();
"""

# Frame times while the grid scrolls by (dx, dy) px a frame, wrapping round.
SCROLL_FRAMES = """
const [frames, dx, dy, done] = arguments;
const grid = document.querySelector('#view .grid');
const times = [];
let last = 0;
const step = t => {
  if (last) times.push(t - last);
  last = t;
  if (times.length === frames) return done(times);
  grid.scrollTop = (grid.scrollTop + dy) % Math.max(1, grid.scrollHeight - grid.clientHeight);
  grid.scrollLeft = (grid.scrollLeft + dx) % Math.max(1, grid.scrollWidth - grid.clientWidth);
  requestAnimationFrame(step);
};
requestAnimationFrame(step);
"""

# Times each frame callback: window.frameWork = [[frame time, ms], ...].
TIME_FRAME_WORK = """
const raf = window.requestAnimationFrame.bind(window);
window.frameWork = [];
window.requestAnimationFrame = callback => raf(t => {
  const start = performance.now();
  callback(t);
  window.frameWork.push([t, performance.now() - start]);
});
"""

TWO_FRAMES = "requestAnimationFrame(() => requestAnimationFrame(arguments[0]))"

# The text of the copy events, as the page sets it.
CATCH_COPY = """
window.copied = [];
window.addEventListener('copy', e => window.copied.push(e.clipboardData.getData('text/plain')));
"""


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, check=False, **kwargs)


def section_label(section, number):
    if section["name"]:
        return section["name"]
    return ("Graph " if section["type"] == "graph" else "Sheet ") + str(number)


def cell_class(cell):
    """The page's classes of a cell of qpwview's JSON, as the HTML form has them."""
    if cell is None:
        return ""
    classes = {1: ["r"], 2: ["c"]}.get(cell["alignment"], [])
    for bit, name in ((1, "b"), (2, "i"), (4, "u"), (8, "s")):
        if cell["attributes"] & bit:
            classes.append(name)
    return " ".join(classes)


class Server:
    """The page's folder over HTTP on 127.0.0.1, with the page's policy as a header."""

    def __init__(self, root):
        with open(os.path.join(root, "index.html"), encoding="utf-8") as f:
            policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', f.read())

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript"}

            def end_headers(self):
                self.send_header("Content-Security-Policy", policy.group(1))
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


def start_chromium(work, downloads):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    driver_path = shutil.which("chromedriver")
    if not chromium or not driver_path:
        return None
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1280,900",
                 "--user-data-dir=" + os.path.join(work, "profile")):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="qpw-web-")
        cls.notebooks = os.path.join(cls.work, "notebooks")
        cls.downloads = os.path.join(cls.work, "downloads")
        os.makedirs(cls.notebooks)
        os.makedirs(cls.downloads)
        subprocess.run([os.path.join(ARGS.build, "web_fixtures"), cls.notebooks], check=True)
        shutil.copy(os.path.join(ARGS.build, "sample.qpw"), cls.notebooks)
        # Files that end before a notebook's head, or hold a container.
        for name, data in (("empty.qpw", b""), ("short.qpw", bytes([0, 0, 2])),
                           ("container.qpw", bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1]) * 64)):
            with open(os.path.join(cls.notebooks, name), "wb") as f:
                f.write(data)
        # 3 GB that take no room: zeros, and a notebook's head before them.
        for name, head in (("huge.bin", b""), ("huge.qpw", bytes([0, 0, 2, 0, 0x01, 0x10]))):
            with open(os.path.join(cls.notebooks, name), "wb") as f:
                f.write(head)
                f.truncate(3 << 30)
        cls.server = Server(ARGS.dist)
        cls.driver = start_chromium(cls.work, cls.downloads)
        if cls.driver is not None:
            cls.driver.set_script_timeout(300)
        if cls.driver is None:
            cls.server.stop()
            shutil.rmtree(cls.work)
            if os.environ.get("CI"):
                raise RuntimeError("chromium or chromedriver is missing")
            raise unittest.SkipTest("chromium or chromedriver is missing")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.work)

    def setUp(self):
        self.driver.get(self.server.url)
        self.driver.get_log("browser")  # what earlier pages logged

    def tearDown(self):
        # No policy violation, no error: every console message is a fault.
        self.assertEqual(self.driver.get_log("browser"), [])

    # ---- helpers ----

    def qpwview(self, *args):
        return run([os.path.join(ARGS.build, "qpwview")] + list(args), cwd=self.notebooks)

    def qpwview_json(self, name):
        return json.loads(self.qpwview("--format", "json", name).stdout)

    def open(self, name, expect="shown"):
        self.driver.find_element(By.ID, "file").send_keys(os.path.join(self.notebooks, name))
        return self.wait_state(expect)

    def wait_state(self, expect):
        WebDriverWait(self.driver, WAIT).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-state")
            in ("shown", "refused", "failed"))
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "body").get_attribute("data-state"),
                         expect, self.text("message"))

    def text(self, element_id):
        return self.driver.execute_script(
            "return document.getElementById(arguments[0]).textContent", element_id)

    def tabs(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#tabs button")

    def download(self, button, name):
        path = os.path.join(self.downloads, name)
        if os.path.exists(path):
            os.remove(path)
        self.driver.find_element(By.ID, button).click()
        WebDriverWait(self.driver, WAIT).until(lambda d: os.path.exists(path))
        with open(path, "rb") as f:
            return f.read()

    def check_grid(self, sheet):
        """The shown sheet's grid against its section of qpwview's JSON: every
        cell's text, shown whole or marked cut with its whole text as its
        title; a number never cut."""
        grid = self.driver.execute_async_script(COLLECT_GRID)
        rows = sheet["rows"]
        columns = max([len(r) for r in rows] + [0])
        self.assertEqual([grid["heads"].get(str(i)) for i in range(columns)],
                         [c["name"] for c in sheet["columns"][:columns]])
        want = {}
        for r, cells in enumerate(rows):
            for c, cell in enumerate(cells):
                if cell:
                    want["%d,%d" % (r, c)] = cell
        self.assertEqual(sorted(grid["cells"]), sorted(want))
        for at, cell in want.items():
            text, classes, whole, cut, title = grid["cells"][at]
            self.assertEqual([text, classes], [cell["shown"], cell_class(cell)], at)
            if cell["type"] != "text":
                self.assertTrue(whole and not cut, "number cut at %s: %r" % (at, text))
            elif not whole:
                self.assertEqual([cut, title], [True, cell["shown"]], "label cut unmarked at %s" % at)
        return grid

    def cursor(self):
        """The cell cursor: its address in the go-to box, its cell element's
        row and column (from 0) and text, and whether it stands in view."""
        return self.driver.execute_script("""
            const grid = document.querySelector('#view .grid');
            if (document.querySelectorAll('#cursor-cell').length !== 1) return 'the cursor cell twice';
            const cell = document.getElementById(grid.getAttribute('aria-activedescendant'));
            const box = grid.getBoundingClientRect(), at = cell.getBoundingClientRect();
            return [document.getElementById('goto').value, cell.parentElement.getAttribute('aria-rowindex') - 2,
                    cell.getAttribute('aria-colindex') - 2, cell.textContent,
                    at.top >= box.top && at.bottom <= box.bottom && at.left >= box.left && at.right <= box.right];""")

    def keys(self, *keys):
        """Presses the keys in turn; a (modifier, key) pair together."""
        actions = ActionChains(self.driver)
        for key in keys:
            if isinstance(key, tuple):
                actions.key_down(key[0]).send_keys(key[1]).key_up(key[0])
            else:
                actions.send_keys(key)
        actions.perform()

    def click_cell(self, row, column, shift=False):
        """Clicks the built cell (from 0), with Shift for a range."""
        grid = self.driver.find_element(By.CSS_SELECTOR, "#view .grid")
        x, y = self.driver.execute_script("""
            const grid = document.querySelector('#view .grid');
            const row = grid.querySelector('.body .row[aria-rowindex="' + (arguments[0] + 2) + '"]');
            const col = grid.querySelector('.head .col[aria-colindex="' + (arguments[1] + 2) + '"]');
            const box = grid.getBoundingClientRect();
            const r = row.getBoundingClientRect(), c = col.getBoundingClientRect();
            return [c.left + c.width / 2 - box.left - box.width / 2, r.top + r.height / 2 - box.top - box.height / 2];""",
            row, column)
        actions = ActionChains(self.driver)
        if shift:
            actions.key_down(Keys.SHIFT)
        actions.move_to_element_with_offset(grid, int(x), int(y)).click()
        if shift:
            actions.key_up(Keys.SHIFT)
        actions.perform()

    def check_notebook(self, name):
        """Every sheet of the notebook as the page shows it, against qpwview's JSON."""
        doc = self.qpwview_json(name)
        tabs = self.tabs()
        counts = {"sheet": 0, "graph": 0}
        labels = []
        for section in doc["sections"]:
            counts[section["type"]] += 1
            labels.append(section_label(section, counts[section["type"]]))
        self.assertEqual([t.text for t in tabs], labels)
        for tab, section in zip(tabs, doc["sections"]):
            if section["type"] == "sheet":
                tab.click()
                self.check_grid(section)
        return doc

    # ---- the tests ----

    def test_sample_grid_matches_json(self):
        self.open("sample.qpw")
        self.check_notebook("sample.qpw")
        self.assertTrue(self.driver.find_element(By.ID, "notice").get_attribute("hidden"))

    def test_sample_graphs_are_qpwview_svg(self):
        self.open("sample.qpw")
        svg_dir = os.path.join(self.work, "svg")
        self.assertEqual(self.qpwview("--svg", svg_dir, "--format", "json", "sample.qpw").returncode, 0)
        graphs = [t for t in self.tabs() if t.text in
                  [s["name"] for s in self.qpwview_json("sample.qpw")["sections"] if s["type"] == "graph"]]
        self.assertEqual(len(graphs), 5)
        for n, tab in enumerate(graphs, 1):
            tab.click()
            img = self.driver.find_element(By.CSS_SELECTOR, "#view .picture img")
            WebDriverWait(self.driver, WAIT).until(
                lambda d: d.execute_script("return arguments[0].complete && arguments[0].naturalWidth", img))
            self.assertEqual(img.get_attribute("alt"), tab.text)
            with open(os.path.join(svg_dir, "sample", "graph-%02d.svg" % n), "rb") as f:
                self.assertEqual(self.download("download-svg", "sample-graph-%02d.svg" % n), f.read())

    def test_downloads_are_qpwview_json_and_csv(self):
        self.open("sample.qpw")
        self.assertEqual(self.download("download-json", "sample.json"),
                         self.qpwview("--format", "json", "sample.qpw").stdout)
        self.tabs()[1].click()
        self.assertEqual(self.download("download-csv", "sample-sheet-02.csv"),
                         self.qpwview("--format", "csv", "--sheet", "2", "sample.qpw").stdout)

    def test_large_sheet_builds_only_rows_in_view(self):
        # A progress bar while the 24,000 cells are read; afterwards a grid of
        # 4000 rows that never holds more than a screenful of row elements.
        # The second sheet's numbers at the edges of the number forms show
        # that the WebAssembly build formats them as qpwview does.
        self.driver.execute_script("""
            window.progressShown = false;
            new MutationObserver(() => {
              window.progressShown ||= !document.getElementById('progress').hidden;
            }).observe(document.getElementById('progress'), {attributes: true});""")
        self.open("rows.qpw")
        self.assertTrue(self.driver.execute_script("return window.progressShown"))
        self.assertTrue(self.driver.find_element(By.ID, "progress").get_attribute("hidden"))
        doc = self.qpwview_json("rows.qpw")
        grid = self.check_grid(doc["sections"][0])
        self.assertLess(grid["most"], 80 * 6)
        self.tabs()[1].click()
        self.check_grid(doc["sections"][1])

    def test_markup_in_labels_is_shown_as_text(self):
        self.open("hostile.qpw")
        doc = self.check_notebook("hostile.qpw")
        self.assertEqual(self.driver.title, "hostile.qpw – Notebook viewer")
        for selector in ("#view script", "#view img", "#tabs img", "#tabs script"):
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, selector), [], selector)
        shown = self.driver.execute_script(
            "return [...document.querySelectorAll('#view .rows .row')].map(r => (r.children[1] || {}).textContent)")
        self.assertEqual(shown[0], doc["sections"][0]["rows"][0][0]["shown"])
        self.assertEqual(shown[0], "<script>document.title='script'</script>")

    def test_damaged_notebook_shows_what_was_read_and_a_notice(self):
        self.open("damaged.qpw")
        doc = self.check_notebook("damaged.qpw")
        self.assertFalse(doc["complete"])
        self.assertIsNone(self.driver.find_element(By.ID, "notice").get_attribute("hidden"))
        self.assertEqual(self.text("notice"), "Incomplete: " + doc["incomplete"])
        self.assertEqual(self.qpwview("damaged.qpw").returncode, 6)

    def test_refused_files_get_qpwview_message(self):
        for name in ("not-a-notebook.qpw", "later-version.qpw", "empty.qpw", "short.qpw", "container.qpw"):
            result = self.qpwview(name)
            self.assertEqual(result.returncode, 2, name)
            self.open(name, expect="refused")
            self.assertEqual("qpwview: " + self.text("message") + "\n", result.stderr.decode())
            self.assertEqual(self.tabs(), [])

    def test_dropped_notebook_is_read(self):
        with open(os.path.join(self.notebooks, "hostile.qpw"), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        self.driver.execute_script("""
            const bytes = Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0));
            const drop = new DataTransfer();
            drop.items.add(new File([bytes], 'hostile.qpw'));
            document.getElementById('view').dispatchEvent(
              new DragEvent('drop', {dataTransfer: drop, bubbles: true, cancelable: true}));""", data)
        self.wait_state("shown")
        self.check_notebook("hostile.qpw")

    def test_labels_run_over_empty_cells_and_cut_ones_are_marked(self):
        # Left, right and centred labels over their empty neighbours are
        # whole; against a filled cell, or of two lines, they are marked cut.
        self.open("spill.qpw")
        grid = self.check_notebook("spill.qpw") and self.driver.execute_async_script(COLLECT_GRID)
        for at, whole in (("0,0", True), ("1,3", True), ("2,2", True), ("7,2", True),
                          ("3,0", False), ("4,1", False), ("5,0", False)):
            self.assertEqual(grid["cells"][at][2:4], [whole, not whole], at)
        self.assertEqual([grid["cells"]["6,%d" % c][0] for c in range(4)],
                         ["$1,234,567.89", "987654321", "4.94065645841247E-324", "45285.7604166667"])

    def test_wide_sheet_builds_only_columns_in_view(self):
        self.open("wide.qpw")
        sheet = self.qpwview_json("wide.qpw")["sections"][0]
        grid = self.check_grid(sheet)
        self.assertLess(grid["most"], 2000)
        # The cursor across the columns, built as it goes.
        self.driver.execute_script("const g = document.querySelector('#view .grid'); g.scrollTop = g.scrollLeft = 0")
        self.driver.execute_async_script(TWO_FRAMES)
        self.click_cell(0, 0)
        for keys, column in (((Keys.ARROW_RIGHT,) * 30, 30), ((Keys.END,), 255), ((Keys.ARROW_LEFT,) * 20, 235),
                             ((Keys.HOME,), 0)):
            self.keys(*keys)
            name = sheet["columns"][column]["name"]
            self.assertEqual(self.cursor(), [name + "1", 0, column, sheet["rows"][0][column]["shown"], True])

    def test_keyboard_moves_the_cell_cursor(self):
        self.open("rows.qpw")
        sheet = self.qpwview_json("rows.qpw")["sections"][0]["rows"]
        self.click_cell(1, 1)
        page = self.driver.execute_script(
            "return Math.floor((document.querySelector('#view .grid').clientHeight - 22) / 22) - 1")
        for keys, (row, column) in (
                ((), (1, 1)),
                ((Keys.ARROW_DOWN, Keys.ARROW_RIGHT), (2, 2)),
                ((Keys.END,), (2, 5)),
                ((Keys.HOME,), (2, 0)),
                (((Keys.CONTROL, Keys.END),), (3999, 5)),
                ((Keys.PAGE_UP,), (3999 - page, 5)),
                (((Keys.CONTROL, Keys.HOME),), (0, 0)),
                ((Keys.ARROW_UP, Keys.ARROW_LEFT), (0, 0)),
                ((Keys.PAGE_DOWN,), (page, 0))):
            self.keys(*keys)
            address = "ABCDEF"[column] + str(row + 1)
            self.assertEqual(self.cursor(), [address, row, column, sheet[row][column]["shown"], True], keys)
            self.assertEqual(self.text("cell-shown"), sheet[row][column]["shown"])
        self.assertEqual(self.text("cell-type"), "number")

    def test_range_is_copied_as_tab_separated_text(self):
        # Selected with Shift and the arrows, or with a Shift-click; copied as
        # shown texts, then as values (qpwview's CSV of raw values).
        self.open("sample.qpw")
        doc = self.qpwview_json("sample.qpw")
        self.tabs()[1].click()
        rows = doc["sections"][1]["rows"]
        self.driver.execute_script(CATCH_COPY)
        self.click_cell(2, 0)
        self.keys((Keys.SHIFT, Keys.ARROW_DOWN), (Keys.SHIFT, Keys.ARROW_RIGHT))
        self.keys((Keys.CONTROL, "c"))
        self.click_cell(2, 0)
        self.click_cell(3, 1, shift=True)
        self.driver.find_element(By.CSS_SELECTOR, "#copy-form option[value=value]").click()
        self.driver.find_element(By.CSS_SELECTOR, "#view .grid").click()
        self.click_cell(3, 1, shift=True)
        self.keys((Keys.CONTROL, "c"))
        picked = self.driver.execute_script("""
            return [...document.querySelectorAll('#view .grid [aria-selected=true]')].map(c =>
              [c.parentElement.getAttribute('aria-rowindex') - 2, c.getAttribute('aria-colindex') - 2]);""")
        self.assertEqual(sorted(picked), [[r, c] for r in (2, 3) for c in (0, 1)])
        shown = "\n".join("\t".join((r[c] or {}).get("shown", "") if c < len(r) else "" for c in (0, 1))
                          for r in rows[2:4])
        csv_rows = list(csv.reader(io.StringIO(
            self.qpwview("--format", "csv", "--values", "raw", "--sheet", "2", "sample.qpw").stdout.decode())))
        values = "\n".join("\t".join(r[:2]) for r in csv_rows[2:4])
        self.assertEqual(self.driver.execute_script("return window.copied"), [shown, values])
        self.assertEqual(self.text("cell-range"), "A3:B4 (2 × 2)")

    def test_go_to_a_cell_of_any_sheet(self):
        self.open("sample.qpw")
        doc = self.qpwview_json("sample.qpw")
        goto = self.driver.find_element(By.ID, "goto")
        for text, sheet, row, column in (("B7", 0, 6, 1), ("Dates & Times!B2", 1, 1, 1),
                                         ("'Sheet C'!a1", 2, 0, 0), ("SheetC!B3", 2, 2, 1),
                                         ("numbers!C10", 0, 9, 2)):
            goto.clear()
            goto.send_keys(text + "\n")
            self.assertEqual(self.tabs()[sheet].get_attribute("aria-selected"), "true", text)
            cell = doc["sections"][sheet]["rows"][row][column]
            self.assertEqual(self.cursor()[1:], [row, column, cell["shown"] if cell else "", True], text)
            self.assertEqual(self.driver.switch_to.active_element.get_attribute("role"), "grid")
        goto.clear()
        goto.send_keys("Nowhere!B2\n")
        self.assertEqual(goto.get_attribute("aria-invalid"), "true")

    def test_find_steps_through_every_match_of_the_notebook(self):
        self.open("sample.qpw")
        doc = self.qpwview_json("sample.qpw")
        want = []
        for n, section in enumerate(doc["sections"]):
            for r, cells in enumerate(section.get("rows", [])):
                for c, cell in enumerate(cells):
                    if cell and "or" in cell["shown"].lower():
                        want.append([n, section["columns"][c]["name"] + str(r + 1)])
        self.assertGreater(len(want), 1)
        find = self.driver.find_element(By.ID, "find")
        find.send_keys("OR")
        got = []
        for k in range(len(want) + 1):
            self.driver.find_element(By.ID, "find-next").click()
            selected = [t.get_attribute("aria-selected") for t in self.tabs()].index("true")
            got.append([selected, self.cursor()[0]])
            self.assertEqual(self.text("find-count"), "%d of %d" % (k % len(want) + 1, len(want)))
        self.assertEqual(got, want + want[:1])
        find.send_keys("\ue008\n")  # Shift+Enter: the one before
        self.assertEqual(self.text("find-count"), "%d of %d" % (len(want), len(want)))
        # In the sheet shown only: its own matches.
        Select(self.driver.find_element(By.ID, "find-scope")).select_by_value("sheet")
        here = [t.get_attribute("aria-selected") for t in self.tabs()].index("true")
        find.send_keys("\n")
        mine = [w for w in want if w[0] == here]
        self.assertLess(len(mine), len(want))
        self.assertRegex(self.text("find-count"), r"^[0-9]+ of %d$" % len(mine))
        find.clear()
        find.send_keys("no such text\n")
        self.assertEqual(self.text("find-count"), "No cell holds it")

    def test_find_reaches_the_last_row_of_a_million_cells(self):
        self.open("million.qpw")
        find = self.driver.find_element(By.ID, "find")
        find.send_keys("25018.5\n")
        self.assertEqual(self.text("find-count"), "1 of 1")
        self.assertEqual(self.cursor(), ["T50000", 49999, 19, "25018.5", True])

    def test_grid_is_drawn_again_when_the_window_grows(self):
        self.open("rows.qpw")
        try:
            for height in (400, 1400):
                self.driver.set_window_size(1280, height)
                self.driver.execute_async_script(TWO_FRAMES)
                top, bottom, shown = self.driver.execute_script("""
                    const grid = document.querySelector('#view .grid');
                    const rows = [...grid.querySelectorAll('.body .row')].map(r => r.getAttribute('aria-rowindex') - 2);
                    return [Math.min(...rows) * 22, (Math.max(...rows) + 1) * 22, grid.scrollTop + grid.clientHeight - 22];""")
                self.assertLessEqual(top, self.driver.execute_script(
                    "return document.querySelector('#view .grid').scrollTop"))
                self.assertGreaterEqual(bottom, shown, height)
        finally:
            self.driver.set_window_size(1280, 900)

    def test_each_sheet_keeps_its_place_and_tabs_take_arrows(self):
        self.open("rows.qpw")
        grid = lambda: self.driver.find_element(By.CSS_SELECTOR, "#view .grid")
        self.driver.execute_script("arguments[0].scrollTop = 44000", grid())
        self.driver.execute_async_script(TWO_FRAMES)
        tabs = self.tabs()
        self.assertEqual([t.get_attribute("tabindex") for t in tabs], ["0", "-1"])
        tabs[0].click()
        self.keys(Keys.ARROW_RIGHT)
        self.assertEqual([t.get_attribute("aria-selected") for t in tabs], ["false", "true"])
        self.assertEqual(self.driver.switch_to.active_element, tabs[1])
        self.keys(Keys.HOME)
        self.assertEqual([t.get_attribute("aria-selected") for t in tabs], ["true", "false"])
        self.assertEqual(self.driver.execute_script("return arguments[0].scrollTop", grid()), 44000)

    def test_accessibility_tree_has_a_grid_with_headers(self):
        self.open("sample.qpw")
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {(n.get("role", {}).get("value"), n.get("name", {}).get("value")) for n in nodes}
        for role, name in (("grid", "Numbers"), ("columnheader", "A"), ("columnheader", "D"),
                           ("rowheader", "1"), ("rowheader", "13"), ("gridcell", "Format"),
                           ("gridcell", "$1,234,567.89"), ("tablist", "Sections of the notebook"),
                           ("tab", "Dates & Times"), ("tab", "North by quarter"),
                           ("searchbox", "Find")):
            self.assertIn((role, name), named, "no %s named %r" % (role, name))
        rows = [n for n in nodes if n.get("role", {}).get("value") == "row"]
        self.assertEqual(len(rows), 14)  # the header row and the sheet's 13

    def test_progress_counts_the_cells_read(self):
        self.driver.execute_script("""
            window.counts = [];
            new MutationObserver(() => window.counts.push(document.getElementById('progress').getAttribute('aria-valuetext')))
              .observe(document.getElementById('progress'), {attributes: true, attributeFilter: ['aria-valuetext']});""")
        self.open("rows.qpw")
        counts = self.driver.execute_script("return window.counts")
        self.assertTrue(counts)
        self.assertTrue(all(re.fullmatch(r"[0-9,]+ cells read", c) for c in counts), counts)
        self.assertEqual(self.driver.find_element(By.ID, "progress").get_attribute("aria-label"),
                         "Reading the notebook")

    def test_the_same_file_is_opened_again_after_it_changed(self):
        path = os.path.join(self.notebooks, "changing.qpw")
        for source in ("hostile.qpw", "rows.qpw"):
            shutil.copy(os.path.join(self.notebooks, source), path)
            self.open("changing.qpw")
            self.assertEqual(self.driver.find_element(By.ID, "file").get_attribute("value"), "")
            self.check_notebook("changing.qpw")

    def test_huge_files_are_refused_at_once(self):
        # 3 GB: no notebook, or more than the page holds; nothing of them is
        # copied, so the browser's memory stays as it was.
        browser = self.driver.service.process.pid
        for name, message in (
                ("huge.bin", self.qpwview("huge.bin").stderr.decode()[len("qpwview: "):-1]),
                ("huge.qpw", "huge.qpw: a notebook of 3072 MB is more than this page can hold (1024 MB); "
                             "convert it with qpwview instead")):
            self.open("not-a-notebook.qpw", expect="refused")  # a worker started as for any file
            before = proportional_memory(browser)
            self.open(name, expect="refused")
            self.assertEqual(self.text("message"), message)
            # A copy would take a gigabyte or more; the browser's own use
            # moves by some tens of megabytes while its earlier pages go.
            grown = proportional_memory(browser) - before
            self.assertLess(grown, 400e6, "the browser's memory grew by %.0f MB" % (grown / 1e6))

    def test_page_opened_from_disk_says_how_to_serve_it(self):
        self.driver.get("file://" + os.path.join(ARGS.dist, "index.html"))
        self.assertIn("served over HTTP", self.text("message"))
        self.open("hostile.qpw", expect="failed")
        self.assertIn("python3 -m http.server", self.text("message"))
        self.driver.get_log("browser")  # the browser's own refusal of the worker

    def test_reader_that_cannot_load_says_what_to_do(self):
        # The page served without its module: the worker's failure is said.
        folder = os.path.join(self.work, "no-module")
        os.makedirs(folder, exist_ok=True)
        for name in ("index.html", "qpwview.js"):
            shutil.copy(os.path.join(ARGS.dist, name), folder)
        server = Server(folder)
        try:
            self.driver.get(server.url)
            self.open("hostile.qpw", expect="failed")
            self.assertRegex(self.text("message"), r"^The reader \(qpwview.wasm\) cannot be loaded: .*; "
                                                   r"reload the page, or serve its folder over HTTP$")
        finally:
            server.stop()
        self.driver.get_log("browser")  # the failed request

    def test_graphs_fit_the_page_with_a_button_for_their_size(self):
        self.open("sample.qpw")
        [t for t in self.tabs() if t.text == "Sales by region"][0].click()
        img = self.driver.find_element(By.CSS_SELECTOR, "#view .picture img")
        WebDriverWait(self.driver, WAIT).until(
            lambda d: d.execute_script("return arguments[0].complete && arguments[0].naturalWidth", img))
        size = lambda: self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.width, arguments[0].naturalWidth]", img)
        view = self.driver.execute_script("return document.getElementById('view').clientWidth")
        width, natural = size()
        self.assertGreater(width, natural)  # 1280 px wide: the picture grows to the page
        self.assertLessEqual(width, view)
        self.driver.find_element(By.ID, "picture-size").click()
        self.assertEqual(size()[0], natural + 2)  # and its border

    def test_figures_of_a_million_cells(self):
        if not ARGS.figures:
            self.skipTest("figures only with --figures")
        browser = self.driver.service.process.pid
        before = proportional_memory(browser)
        started = time.monotonic()
        self.driver.find_element(By.ID, "file").send_keys(os.path.join(self.notebooks, "million.qpw"))
        WebDriverWait(self.driver, 300, poll_frequency=0.01).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, "#view .rows .row"))
        first_rows = time.monotonic() - started
        self.wait_state("shown")
        read = time.monotonic() - started
        self.driver.execute_cdp_cmd("Performance.enable", {})
        metrics = self.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        heap = next(m["value"] for m in metrics if m["name"] == "JSHeapUsedSize")
        print("\nmillion.qpw (%d bytes): first rows on screen after %.2f s, read in %.2f s; the "
              "page's JS heap %.1f MB; the browser's memory (PSS) %.1f MB before, %.1f MB with it open"
              % (os.path.getsize(os.path.join(self.notebooks, "million.qpw")), first_rows, read,
                 heap / 1e6, before / 1e6, proportional_memory(browser) / 1e6))
        json_size = len(self.qpwview("--format", "json", "million.qpw").stdout)
        started = time.monotonic()
        path = os.path.join(self.downloads, "million.json")
        self.driver.find_element(By.ID, "download-json").click()
        WebDriverWait(self.driver, 300, poll_frequency=0.05).until(
            lambda d: os.path.exists(path) and os.path.getsize(path) == json_size)
        print("its JSON download (%d bytes) written after %.2f s" % (json_size, time.monotonic() - started))
        self.print_frames("million.qpw (20 columns by 50,000 rows)", 110, 660)
        self.driver.find_element(By.ID, "find").send_keys("25018.5")
        took = self.driver.execute_script("""
            const t = performance.now();
            document.getElementById('find-next').click();
            return performance.now() - t;""")
        self.assertEqual(self.cursor()[0], "T50000")
        print("find of the one cell holding 25018.5 (T50000, the last row): %.0f ms, the cell on screen" % took)
        self.open("wide.qpw")
        self.print_frames("wide.qpw (256 columns by 1,000 rows)", 90, 66)
        for name in ("huge.bin", "huge.qpw"):
            started = time.monotonic()
            self.open(name, expect="refused")
            print("%s (3 GB) refused after %.3f s" % (name, time.monotonic() - started))
        for name in ("qpwview.js", "qpwview.wasm", "index.html"):
            print("%s: %d bytes" % (name, os.path.getsize(os.path.join(ARGS.dist, name))))

    def print_frames(self, what, dx, dy):
        """The median and 95th percentile of 300 frames scrolling the grid, and
        of the page's own work in them (its frame callbacks, with the layout
        they force)."""
        self.driver.execute_script(TIME_FRAME_WORK)
        self.driver.execute_async_script(TWO_FRAMES)
        times = sorted(self.driver.execute_async_script(SCROLL_FRAMES, 300, dx, dy))
        work = {}
        for frame, took in self.driver.execute_script("return window.frameWork"):
            work[frame] = work.get(frame, 0) + took
        work = sorted(work.values())
        print("%s, scrolled by %d px across and %d px down a frame: frame time median %.1f ms, "
              "95th percentile %.1f ms, longest %.1f ms; the page's work in a frame median %.1f ms, "
              "95th percentile %.1f ms"
              % (what, dx, dy, times[len(times) // 2], times[int(len(times) * 0.95)], times[-1],
                 work[len(work) // 2], work[int(len(work) * 0.95)]))

    def test_screenshot_of_the_sample(self):
        if not ARGS.screenshot:
            self.skipTest("a screenshot only with --screenshot")
        self.driver.set_window_size(1100, 560)
        self.open("sample.qpw")
        self.tabs()[2].click()
        self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        self.driver.save_screenshot(ARGS.screenshot)


def proportional_memory(root):
    """The proportional set size of the processes below `root` (chromedriver's browser)."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as f:
                parents[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
    total = 0
    for pid in parents:
        up = pid
        while up in parents and up != root:
            up = parents[up]
        if up != root or pid == root:
            continue
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                total += next(int(line.split()[1]) * 1024 for line in f if line.startswith("Pss:"))
        except (OSError, StopIteration):
            continue
    return total


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--figures", action="store_true")
    parser.add_argument("--screenshot", metavar="PNG")
    ARGS, rest = parser.parse_known_args()
    ARGS.dist = os.path.abspath(ARGS.dist)
    ARGS.build = os.path.abspath(ARGS.build)
    ARGS.screenshot = ARGS.screenshot and os.path.abspath(ARGS.screenshot)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
