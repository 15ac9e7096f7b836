"""Driving the web page of Tilora in a real browser for the web tests: the site served on
127.0.0.1, Debian's chromium headless through chromium-driver, the canvas read back as a picture,
clicks and keys as a player gives them, downloads, the page's storage, and the reference pictures
of tilora_reference_pictures, which are what the Linux program shows.

Needs SITE (the built site folder), REFERENCE_TOOL and BOARD_SOLVER in the environment."""

import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.keys import Keys

WINDOW_TITLE = 'Tilora - 1.0.0.0 (x86) - Velliston Interactive (velliston-interactive.example)'
# The geometry of full, half and quarter size, indexed by the size mode.
WINDOW_SIZES = [(1152, 1408), (576, 704), (288, 352)]
TILE_SIZES = [256, 128, 64]
TILES_ORIGIN = [(60, 320), (32, 160), (16, 80)]
# The middle of the size button at each size, and the size it leads to.
SIZE_STEPS = {1: ((448, 64), 0), 0: ((896, 128), 2), 2: ((224, 32), 1)}
PREFS_KEY = 'fernwick game studio/Tilora/Tilora.prefs'
# Notes each entry put into the page's storage (Session.record_stores).
RECORD_STORES = """
(function() {
  var setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function(key, value) {
    if (this === window.localStorage) {
      var noted = JSON.parse(sessionStorage.getItem('tilora-stores') || '[]');
      noted.push([String(key), String(value)]);
      setItem.call(sessionStorage, 'tilora-stores', JSON.stringify(noted));
    }
    return setItem.call(this, key, value);
  };
})();
"""


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def check(condition, message):
    if not condition:
        fail(message)


def poll_until(seconds, condition):
    """True as soon as condition() is, False when it has not been for that long."""
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.02)


def prefs_bytes(size_mode):
    return b'\xef\xbb\xbf\r\n; Tilora Preferences\r\n[General]\r\nSize = %d\r\n' % size_mode


class Picture:
    """An RGB picture, top row first."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @staticmethod
    def read_ppm(path):
        with open(path, 'rb') as file:
            data = file.read()
        fields = data.split(maxsplit=4)
        check(fields[0] == b'P6' and fields[3] == b'255', path + ' is no 8-bit PPM')
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, fields[4][:width * height * 3])

    def write_ppm(self, path):
        with open(path, 'wb') as file:
            file.write(b'P6\n%d %d\n255\n' % (self.width, self.height) + self.pixels)

    def crop(self, left, top, width, height):
        rows = [self.pixels[((top + y) * self.width + left) * 3:
                            ((top + y) * self.width + left + width) * 3] for y in range(height)]
        return Picture(width, height, b''.join(rows))

    def pixel(self, x, y):
        start = (y * self.width + x) * 3
        return tuple(self.pixels[start:start + 3])

    def __eq__(self, other):
        return (self.width, self.height, self.pixels) == (other.width, other.height, other.pixels)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the site while its server is reachable; otherwise it closes each connection
    unanswered, so that the browser's request fails as without a network. The files it holds
    back, by name, it answers after that many seconds (None: never); for the paths it is told to
    claim unchanged it answers every conditional request so, whatever the files."""

    held_back = {}

    def handle(self):
        if self.server.reachable:
            super().handle()

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.lstrip('/')
        if name in self.held_back:
            seconds = self.held_back[name]
            time.sleep(3600 if seconds is None else seconds)
        if self.path in self.server.claimed_unchanged and ('If-Modified-Since' in self.headers or
                                                           'If-None-Match' in self.headers):
            self.send_response(304)
            self.end_headers()
            return
        super().do_GET()


class Session:
    """A copy of the site in a folder of its own, served on 127.0.0.1, and one browser on it."""

    def __init__(self, language='en-US', window=(1400, 1600), site_files=None, held_back=None,
                 pixel_ratio=None):
        """site_files are files put into the copy of the site, by name (None removes one);
        held_back the files its server answers late or never (QuietHandler.held_back)."""
        check(os.path.isfile(os.path.join(os.environ['SITE'], 'index.html')),
              'no site in %s: make web builds it' % os.environ['SITE'])
        self.work = tempfile.mkdtemp(prefix='tilora-web.')
        self.site = os.path.join(self.work, 'site')
        shutil.copytree(os.environ['SITE'], self.site)
        for name, content in (site_files or {}).items():
            if content is None:
                os.remove(os.path.join(self.site, name))
                continue
            with open(os.path.join(self.site, name), 'wb') as file:
                file.write(content)
        self.downloads = os.path.join(self.work, 'downloads')
        os.mkdir(self.downloads)
        handler_class = type('Handler', (QuietHandler,), {'held_back': held_back or {}})
        handler = functools.partial(handler_class, directory=self.site)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.server.reachable = True
        self.server.claimed_unchanged = set()
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = 'http://127.0.0.1:%d/' % self.server.server_port
        self.driver = self.start_browser(language, window, pixel_ratio)
        self.references = {}

    def start_browser(self, language, window, pixel_ratio):
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        arguments = ['--headless=new', '--disable-gpu',
                     '--window-size=%d,%d' % window, '--lang=' + language,
                     '--disable-features=Translate,DownloadBubble,DownloadBubbleV2']
        # Chromium's sandbox does not start as root; for any other user it stays on.
        if os.geteuid() == 0:
            arguments.append('--no-sandbox')
        if pixel_ratio is not None:
            arguments.append('--force-device-scale-factor=%s' % pixel_ratio)
        for argument in arguments:
            options.add_argument(argument)
        options.add_experimental_option('prefs', {
            'intl.accept_languages': language,
            'download.default_directory': self.downloads,
            'download.prompt_for_download': False,
        })
        driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                               {'behavior': 'allow', 'downloadPath': self.downloads})
        return driver

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.server.shutdown()
            self.server.server_close()
            shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # The page.

    def open_page(self):
        self.driver.get(self.address)

    def set_network(self, online):
        """With online False the browser has no network (and no HTTP cache) and the server
        answers nothing, whatever asks it; with True both are back."""
        self.server.reachable = online
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': not online, 'latency': 0, 'downloadThroughput': -1,
            'uploadThroughput': -1})
        if not online:
            self.driver.execute_cdp_cmd('Network.clearBrowserCache', {})

    def run_before_each_page(self, source):
        """Runs the script source in every page this browser loads from now on, before the
        page's own scripts."""
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': source})

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def canvas_size(self):
        return tuple(self.script(
            "var c = document.getElementById('tilora-canvas');"
            "return c ? [c.width, c.height] : [0, 0];"))

    def canvas_box(self):
        """The canvas's place on the page: left, top, width and height in CSS pixels."""
        return tuple(self.script(
            "var box = document.getElementById('tilora-canvas').getBoundingClientRect();"
            "return [box.left + scrollX, box.top + scrollY, box.width, box.height];"))

    def failure_line(self):
        """The page's line on a game that cannot start; None while it shows none."""
        return self.script("var line = document.getElementById('tilora-failure');"
                           "return line && !line.hidden ? line.textContent : null;")

    def canvas_shown(self):
        return bool(self.script(
            "var c = document.getElementById('tilora-canvas');"
            "return c !== null && getComputedStyle(c).visibility === 'visible';"))

    def wait_for_canvas(self, size_mode, seconds=15):
        check(poll_until(seconds, lambda: self.canvas_shown() and
                         self.canvas_size() == WINDOW_SIZES[size_mode]),
              'no canvas of size %d came up; it is %s' % (size_mode, self.canvas_size()))

    def canvas(self):
        """The canvas's pixels as the page shows them."""
        return self.image_data(
            "var c = document.getElementById('tilora-canvas');"
            "return c.getContext('2d').getImageData(0, 0, c.width, c.height);")

    def image_data(self, source):
        """The picture of an ImageData that the script source returns."""
        width, height, encoded = self.script(
            "var image = (function() {" + source + "})();"
            "var data = image.data;"
            "var rgb = new Uint8Array(image.width * image.height * 3);"
            "for (var i = 0, j = 0; i < data.length; i += 4) {"
            "  rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2]; }"
            "var parts = [];"
            "for (var s = 0; s < rgb.length; s += 32768)"
            "  parts.push(String.fromCharCode.apply(null, rgb.subarray(s, s + 32768)));"
            "return [image.width, image.height, btoa(parts.join(''))];")
        return Picture(width, height, base64.b64decode(encoded))

    def screenshot(self, box):
        """The page's area box (left, top, width and height in CSS pixels) as the screen shows
        it, in device pixels."""
        left, top, width, height = box
        shot = self.driver.execute_cdp_cmd('Page.captureScreenshot', {
            'format': 'png', 'captureBeyondViewport': True,
            'clip': {'x': left, 'y': top, 'width': width, 'height': height, 'scale': 1}})
        self.driver.execute_async_script(
            "var done = arguments[1];"
            "fetch('data:image/png;base64,' + arguments[0]).then(r => r.blob())"
            "  .then(b => createImageBitmap(b, {colorSpaceConversion: 'none',"
            "                                   premultiplyAlpha: 'none'}))"
            "  .then(bitmap => {"
            "    var canvas = new OffscreenCanvas(bitmap.width, bitmap.height);"
            "    var context = canvas.getContext('2d');"
            "    context.drawImage(bitmap, 0, 0);"
            "    window.tiloraScreenshot = context.getImageData(0, 0, bitmap.width, bitmap.height);"
            "    done(); });", shot['data'])
        return self.image_data('return window.tiloraScreenshot;')

    def viewport_point(self, x, y):
        """Where canvas pixel (x, y) is in the browser's viewport, the page scrolled first so
        that it is inside; canvas pixels are CSS pixels of the page."""
        left, top, _, _ = self.canvas_box()
        self.script('var x = arguments[0], y = arguments[1];'
                    'if (x < scrollX || x >= scrollX + innerWidth || y < scrollY ||'
                    '    y >= scrollY + innerHeight)'
                    '  window.scrollTo(x - innerWidth / 2, y - innerHeight / 2);',
                    left + x, top + y)
        scroll_x, scroll_y = self.script('return [scrollX, scrollY];')
        return int(left + x - scroll_x), int(top + y - scroll_y)

    def pointer_actions(self):
        return ActionBuilder(self.driver, duration=0)

    def click(self, x, y, button='left'):
        """A press and release at canvas pixel (x, y)."""
        self.click_many([(x, y)], button)

    def click_many(self, points, button='left'):
        """Clicks at the canvas pixels in one burst, as fast as the browser takes them."""
        code = {'left': MouseButton.LEFT, 'right': MouseButton.RIGHT, 'middle': MouseButton.MIDDLE}
        actions = self.pointer_actions()
        for x, y in points:
            actions.pointer_action.move_to_location(*self.viewport_point(x, y))
            actions.pointer_action.pointer_down(code[button])
            actions.pointer_action.pointer_up(code[button])
        actions.perform()

    def press_and_release_at(self, press, release):
        """A left press at one canvas pixel and its release at another, which may lie outside
        the canvas."""
        actions = self.pointer_actions()
        actions.pointer_action.move_to_location(*self.viewport_point(*press))
        actions.pointer_action.pointer_down(MouseButton.LEFT)
        actions.pointer_action.move_to_location(*self.viewport_point(*release))
        actions.pointer_action.pointer_up(MouseButton.LEFT)
        actions.perform()

    def press_key(self, key, modifier=None):
        actions = ActionChains(self.driver, duration=0)
        if modifier is not None:
            actions.key_down(modifier)
        actions.send_keys(key)
        if modifier is not None:
            actions.key_up(modifier)
        actions.perform()

    def stored(self, key=PREFS_KEY):
        """The bytes of an entry of the page's storage, one character a byte; None when missing."""
        text = self.script('return localStorage.getItem(arguments[0]);', key)
        return None if text is None else bytes(ord(c) for c in text)

    def storage_keys(self):
        return self.script('return Object.keys(localStorage);')

    def record_stores(self):
        """From the next page on, every entry the page puts into its storage is noted in the
        tab's session storage, which outlives reloads and the page being left."""
        self.run_before_each_page(RECORD_STORES)

    def take_stores(self):
        """The entries stored since the last call, oldest first: (key, bytes)."""
        noted = self.script("var noted = sessionStorage.getItem('tilora-stores') || '[]';"
                            "sessionStorage.removeItem('tilora-stores');"
                            "return JSON.parse(noted);")
        return [(key, bytes(ord(c) for c in text)) for key, text in noted]

    # Reference pictures and the board.

    def reference(self, size_mode, name):
        if size_mode not in self.references:
            folder = os.path.join(self.work, 'ref%d' % size_mode)
            os.mkdir(folder)
            subprocess.run([os.environ['REFERENCE_TOOL'], str(size_mode), folder], check=True)
            self.references[size_mode] = folder
        return Picture.read_ppm(os.path.join(self.references[size_mode], name))

    def header_middle_shown(self, size_mode):
        """The full scene is up: the header between the buttons shows, which neither the splash
        nor the title has."""
        tile, width = TILE_SIZES[size_mode], WINDOW_SIZES[size_mode][0]
        area = (tile * 3 // 4, 0, width // 2 + width // 18, tile)
        return (self.canvas_size() == WINDOW_SIZES[size_mode] and
                self.canvas().crop(*area) == self.reference(size_mode, 'header.ppm').crop(*area))

    def wait_for_board(self, size_mode, seconds=15):
        check(poll_until(seconds, lambda: self.header_middle_shown(size_mode)),
              'the board of size %d did not come up' % size_mode)

    def solve(self, size_mode, picture=None):
        """The board on the canvas read by tilora_board_solver: (status, clicks), status 0 with
        the cells to click ("column row") or 3 when the board cannot be solved."""
        path = os.path.join(self.work, 'board.ppm')
        (picture or self.canvas()).write_ppm(path)
        left, top = TILES_ORIGIN[size_mode]
        result = subprocess.run([os.environ['BOARD_SOLVER'], path, self.references_of(size_mode),
                                 str(left), str(top), str(TILE_SIZES[size_mode])],
                                capture_output=True, text=True)
        check(result.returncode in (0, 3),
              'the board solver gave status %d: a cell shows no known picture' % result.returncode)
        clicks = [tuple(int(n) for n in line.split()) for line in result.stdout.splitlines()]
        return result.returncode, clicks

    def references_of(self, size_mode):
        self.reference(size_mode, 'header.ppm')
        return self.references[size_mode]

    def empty_cell_and_neighbour(self, picture):
        """On a board of half size: the empty cell, found by its panel colour at the cell's
        centre, and a cell beside it."""
        empty = None
        for column in range(4):
            for row in range(4):
                if picture.pixel(*self.cell_centre(1, column, row)) == (0xD9, 0xED, 0xF0):
                    empty = (column, row)
        check(empty is not None, 'no empty cell on the board')
        column, row = empty
        return empty, ((column + 1, row) if column < 3 else (column - 1, row))

    def cell_centre(self, size_mode, column, row):
        tile = TILE_SIZES[size_mode]
        left, top = TILES_ORIGIN[size_mode]
        return left + column * tile + tile // 2, top + row * tile + tile // 2

    def deal_until_solvable(self):
        """At half size on the board, shuffles until the deal can be solved; the solving
        clicks."""
        for deal in range(40):
            status, clicks = self.solve(1)
            if status == 0:
                return clicks
            self.click(64, 64)
        fail('40 deals in a row could not be solved')

    def wait_for_download(self, seconds=10):
        """The one file downloaded so far, once it is complete: (name, bytes)."""
        def complete():
            names = os.listdir(self.downloads)
            return len(names) == 1 and not names[0].endswith('.crdownload')
        check(poll_until(seconds, complete),
              'no single download arrived: %s' % os.listdir(self.downloads))
        name = os.listdir(self.downloads)[0]
        with open(os.path.join(self.downloads, name), 'rb') as file:
            return name, file.read()


def run(scenario):
    """Runs one scenario function and turns its failure into the exit status."""
    try:
        scenario()
    except Failure as failure:
        print('FAIL: %s' % failure, file=sys.stderr)
        sys.exit(1)
    print('PASS')


__all__ = ['Keys', 'MouseButton', 'Picture', 'Session', 'check', 'fail', 'poll_until', 'prefs_bytes',
           'run', 'PREFS_KEY', 'SIZE_STEPS', 'TILE_SIZES', 'TILES_ORIGIN', 'WINDOW_SIZES',
           'WINDOW_TITLE']
