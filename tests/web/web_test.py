#!/usr/bin/python3
"""The notebook viewer page (web/dist) in headless Chromium.

A server on 127.0.0.1, started and stopped here, serves the page with its own
Content-Security-Policy also as a header (so the worker runs under it too).
Notebooks are opened through the file input (one by a drop) and what the page
shows is checked against qpwview: the grid's cells against --format json, the
downloads against --format json, --format csv --sheet N and --svg, the notice
of a damaged notebook against its "incomplete" line, the message of a refused
file against qpwview's; labels that are markup must stay text.

  web_test.py --dist web/dist --build build [--figures] [--screenshot PNG] [unittest options]

--figures also opens a notebook of 1,000,000 cells and prints the time to its
first rows on screen, to the end of its reading, and the browser's memory;
--screenshot PNG saves the page with the sample open.
"""
import argparse
import base64
import functools
import http.server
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
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ARGS = None
WAIT = 60  # seconds for a page state

# The grid's rows as the page builds them, scrolling through the whole sheet:
# {row: [[text, class, width], ...]}, the header's cells, and the most row
# elements built at once.
COLLECT_GRID = """
const done = arguments[arguments.length - 1];
const grid = document.querySelector('#view .grid');
const frame = () => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
const cells = row => [...row.children].slice(1).map(c => [c.textContent, c.className, c.style.width]);
(async () => {
  const rows = {};
  let most = 0;
  grid.scrollTop = 0;
  await frame();
  for (;;) {
    const built = grid.querySelectorAll('.rows .row');
    most = Math.max(most, built.length);
    built.forEach(r => { rows[r.dataset.row] = cells(r); });
    if (grid.scrollTop + grid.clientHeight >= grid.scrollHeight) break;
    grid.scrollTop += grid.clientHeight;
    await frame();
  }
  const head = grid.querySelector('.head .row');
  done({rows: rows, head: head ? cells(head) : [], most: most});
})();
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
        fixtures = [os.path.join(ARGS.build, "web_fixtures"), cls.notebooks]
        subprocess.run(fixtures + (["--million"] if ARGS.figures else []), check=True)
        shutil.copy(os.path.join(ARGS.build, "sample.qpw"), cls.notebooks)
        cls.server = Server(ARGS.dist)
        cls.driver = start_chromium(cls.work, cls.downloads)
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
            in ("shown", "refused"))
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
        """The shown sheet's grid against its section of qpwview's JSON."""
        grid = self.driver.execute_async_script(COLLECT_GRID)
        rows = sheet["rows"]
        columns = max([len(r) for r in rows] + [0])
        self.assertEqual([h[0] for h in grid["head"]], [c["name"] for c in sheet["columns"][:columns]])
        for h, c in zip(grid["head"], sheet["columns"]):
            self.assertIn("%dch" % c["width"], h[2])
        self.assertEqual(sorted(int(r) for r in grid["rows"]), list(range(len(rows))))
        for r, cells in enumerate(rows):
            want = [[c["shown"] if c else "", cell_class(c)] for c in cells]
            want += [["", ""]] * (columns - len(cells))
            self.assertEqual([g[:2] for g in grid["rows"][str(r)]], want, "row %d" % (r + 1))
        return grid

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
        self.assertLess(grid["most"], 80)
        self.tabs()[1].click()
        self.check_grid(doc["sections"][1])

    def test_markup_in_labels_is_shown_as_text(self):
        self.open("hostile.qpw")
        doc = self.check_notebook("hostile.qpw")
        self.assertEqual(self.driver.title, "Notebook viewer")
        for selector in ("#view script", "#view img", "#tabs img", "#tabs script"):
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, selector), [], selector)
        shown = self.driver.execute_script(
            "return [...document.querySelectorAll('#view .rows .row')].map(r => r.children[1].textContent)")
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
        for name in ("not-a-notebook.qpw", "later-version.qpw"):
            result = self.qpwview(name)
            self.assertEqual(result.returncode, 2)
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
        for name in ("qpwview.js", "qpwview.wasm", "index.html"):
            print("%s: %d bytes" % (name, os.path.getsize(os.path.join(ARGS.dist, name))))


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
