#!/usr/bin/env python3
"""The web page's figures, side by side in one run, the same browser and the same server: the
first picture over two emulated networks beside the peer page (SGT Puzzles' Fifteen built for the
web, bench/build-peer-page.sh), with the bytes loaded before it; then beside a bare page: load to
the frame that paints the first picture on the canvas (the game's splash, the bare page's fill),
a size change from the release of the click to the end of the last
picture it puts up and to the frame that paints it, a tile move at full size the same way, the
page's memory after size cycles (the program's memory, the JavaScript heap and the resident
memory of the page's process), and the site's size as served.

Usage: bench/web-bench.py SITE BENCH_SITE PEER_SITE
SITE is build/web/site (make web), BENCH_SITE build/web/bench-site (the web build with
-DTILORA_BENCH=ON), PEER_SITE build/web/peer-site. NETWORK_RUNS (default 5), WEB_RUNS (12),
TILE_CLICKS (40) and MEMORY_CYCLES (6) set the counts. BASELINE_SITE, another build's site, puts
that build beside the game over the two links, in the loads and in the size changes, in the same
turns."""

import functools
import gzip
import http.server
import os
import shutil
import statistics
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton

NETWORK_RUNS = int(os.environ.get('NETWORK_RUNS', '5'))
RUNS = int(os.environ.get('WEB_RUNS', '12'))
TILE_CLICKS = int(os.environ.get('TILE_CLICKS', '40'))
MEMORY_CYCLES = int(os.environ.get('MEMORY_CYCLES', '6'))
BASELINE_SITE = os.environ.get('BASELINE_SITE')
PREFS_KEY = 'fernwick game studio/Tilora/Tilora.prefs'
SIZES = {0: (1152, 1408), 1: (576, 704), 2: (288, 352)}
# From each size, the middle of the size button and the size it leads to.
SIZE_STEPS = {1: ((448, 64), 0), 0: ((896, 128), 2), 2: ((224, 32), 1)}

# For every picture put on a canvas: the time after it, whether the canvas was visible then, and
# the time of the next animation frame, which comes before the page paints it. The time of each
# release of a button.
RECORDER = """
window.benchPuts = [];
window.benchReleases = [];
var put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function() {
  put.apply(this, arguments);
  var record = [performance.now(), getComputedStyle(this.canvas).visibility === 'visible', 0];
  window.benchPuts.push(record);
  requestAnimationFrame(function() { record[2] = performance.now(); });
};
addEventListener('pointerup', function(event) { window.benchReleases.push(event.timeStamp); },
                 true);
"""

# The first drawing onto a canvas of the document while it is visible, whatever the call (the
# game puts image data, the peer fills and strokes), and the time of the animation frame after
# it, which paints it.
FIRST_DRAWING = """
window.benchFirstDrawing = null;
window.benchFirstFrame = null;
['putImageData', 'fillRect', 'fill', 'stroke', 'drawImage', 'fillText'].forEach(function(name) {
  var call = CanvasRenderingContext2D.prototype[name];
  CanvasRenderingContext2D.prototype[name] = function() {
    var result = call.apply(this, arguments);
    var canvas = this.canvas;
    if (window.benchFirstDrawing === null && canvas.isConnected &&
        getComputedStyle(canvas).visibility === 'visible') {
      window.benchFirstDrawing = performance.now();
      requestAnimationFrame(function() { window.benchFirstFrame = performance.now(); });
    }
    return result;
  };
});
"""
# The body bytes of the page and of every file it had received by the first picture's frame.
BYTES_BEFORE = """
var frame = window.benchFirstFrame;
var entries = performance.getEntriesByType('navigation').concat(
    performance.getEntriesByType('resource').filter(e => e.responseEnd <= frame));
return entries.reduce((sum, e) => sum + e.encodedBodySize, 0);
"""
# The links: bytes per second both ways and the latency of each way in milliseconds.
NETWORKS = [('10 Mbit/s, 40 ms', 10e6 / 8, 40), ('1.6 Mbit/s, 150 ms', 1.6e6 / 8, 150)]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    arguments = ['--headless=new', '--disable-gpu', '--window-size=1400,1600',
                 '--enable-precise-memory-info', '--js-flags=--expose-gc']
    # Chromium's sandbox does not start as root; for any other user it stays on.
    if os.geteuid() == 0:
        arguments.append('--no-sandbox')
    for argument in arguments:
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': RECORDER})
    driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FIRST_DRAWING})
    driver.execute_cdp_cmd('Network.enable', {})
    return driver


def wait_for(driver, script, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.01)
    sys.exit('web-bench: timed out waiting for: ' + script)


def first_shown_put(driver):
    return wait_for(driver, 'var p = benchPuts.find(p => p[1]); return p && p[2] ? p[2] : null;')


def forget_site(driver, address):
    """The site's storage and what its service worker kept, gone, as before a first visit."""
    driver.get(address + 'blank.html')
    driver.execute_cdp_cmd('Storage.clearDataForOrigin', {
        'origin': address.rstrip('/'), 'storageTypes': 'local_storage,service_workers,cache_storage'})


def load(driver, address, page, size_mode):
    """Milliseconds from the navigation's start to the frame that paints the first picture on the
    visible canvas."""
    forget_site(driver, address)
    if page.endswith('index.html'):
        prefs = '\ufeff\r\n; Tilora Preferences\r\n[General]\r\nSize = %d\r\n' % size_mode
        driver.execute_script('localStorage.setItem(arguments[0], unescape(encodeURIComponent('
                              'arguments[1])));', PREFS_KEY, prefs)
        driver.get(address + page)
    else:
        driver.get(address + page + '#%dx%d' % SIZES[size_mode])
    return first_shown_put(driver)


def click(driver, canvas_id, x, y):
    """Milliseconds from the release of a click at canvas pixel (x, y) to the end of the last
    picture it put up, and to the frame that paints it."""
    left, top = driver.execute_script(
        'var box = document.getElementById(arguments[0]).getBoundingClientRect();'
        'return [box.left, box.top];', canvas_id)
    driver.execute_script('benchPuts = []; benchReleases = [];')
    actions = ActionBuilder(driver, duration=0)
    actions.pointer_action.move_to_location(int(left + x), int(top + y))
    actions.pointer_action.pointer_down(MouseButton.LEFT)
    actions.pointer_action.pointer_up(MouseButton.LEFT)
    actions.perform()
    return wait_for(driver, 'var last = benchPuts[benchPuts.length - 1];'
                            'return last && last[2] ? [last[0] - benchReleases[0],'
                            '                          last[2] - benchReleases[0]] : null;')


def median(values):
    return '%.1f ms (%.1f–%.1f)' % (statistics.median(values), min(values), max(values))


def ratio(game, bare):
    return '%.2f' % (statistics.median(game) / statistics.median(bare))


def emulate_network(driver, network):
    """The link of network, or the machine's own with None; the HTTP cache is off on both."""
    _, rate, latency = network or (None, -1, 0)
    driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': network is not None})
    driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
        'offline': False, 'latency': latency, 'downloadThroughput': rate,
        'uploadThroughput': rate})


def first_picture(driver, address, page):
    """A fresh visit (no storage) to the page: milliseconds from the navigation's start to the
    frame that paints its first picture, and the bytes received by then."""
    forget_site(driver, address)
    driver.get(address + page)
    frame = wait_for(driver, 'return window.benchFirstFrame;', seconds=60)
    return frame, driver.execute_script(BYTES_BEFORE)


def game_pages():
    """The game's page, and the baseline's after it when there is one: (name, page)."""
    return [('game', 'index.html')] + ([('baseline', 'baseline/index.html')] if BASELINE_SITE
                                       else [])


def bench_networks(driver, address):
    pages = [('peer', 'peer/fifteen.html')] + game_pages()
    print('| link | ' + ' | '.join('%s, first picture | / peer | bytes before it' % name
                                   for name, _ in pages) + ' |')
    print('|---|' + '---|---|---|' * len(pages))
    for network in NETWORKS:
        emulate_network(driver, network)
        runs = {name: [] for name, _ in pages}
        for _ in range(NETWORK_RUNS):
            for name, page in pages:
                runs[name].append(first_picture(driver, address, page))
        peer_times = [time for time, _ in runs['peer']]
        cells = []
        for name, _ in pages:
            times = [time for time, _ in runs[name]]
            cells.append('%s | %s | %.1f KiB' % (median(times), ratio(times, peer_times),
                                                 statistics.median(b for _, b in runs[name])
                                                 / 1024))
        print('| %s | %s |' % (network[0], ' | '.join(cells)))
    emulate_network(driver, None)


def bench_loads(driver, address):
    pages = game_pages()
    print('| size | bare page (fill) | ' +
          ' | '.join('%s (splash) | / bare' % name for name, _ in pages) + ' |')
    print('|---|---|' + '---|---|' * len(pages))
    for size_mode in (0, 1, 2):
        bare, runs = [], {name: [] for name, _ in pages}
        for _ in range(RUNS):
            bare.append(load(driver, address, 'bare.html', size_mode))
            for name, page in pages:
                runs[name].append(load(driver, address, page, size_mode))
        print('| %d × %d | %s | %s |' % (*SIZES[size_mode], median(bare), ' | '.join(
            '%s | %s' % (median(runs[name]), ratio(runs[name], bare)) for name, _ in pages)))


def bench_size_changes(driver, address):
    pages = game_pages()
    bare = {step: [] for step in SIZE_STEPS}
    runs = {name: {step: [] for step in SIZE_STEPS} for name, _ in pages}
    for _ in range(RUNS):
        load(driver, address, 'bare.html', 1)
        for size_mode in (1, 0, 2):
            bare[size_mode].append(click(driver, 'bare-canvas', 10, 10))
        for name, page in pages:
            load(driver, address, page, 1)
            wait_for_board(driver)
            for size_mode in (1, 0, 2):
                runs[name][size_mode].append(
                    click(driver, 'tilora-canvas', *SIZE_STEPS[size_mode][0]))
    print('| change | bare page, to the frame / to the last put | ' + ' | '.join(
        '%s, to the frame | / bare | %s, to the last put' % (name, name) for name, _ in pages) +
          ' |')
    print('|---|---|' + '---|---|---|' * len(pages))
    for size_mode in (1, 0, 2):
        to = SIZE_STEPS[size_mode][1]
        bare_frames = [frame for _, frame in bare[size_mode]]
        cells = []
        for name, _ in pages:
            frames = [frame for _, frame in runs[name][size_mode]]
            cells.append('%s | %s | %s' % (median(frames), ratio(frames, bare_frames),
                                           median([put for put, _ in runs[name][size_mode]])))
        print('| %d × %d → %d × %d | %s / %s | %s |' % (
            *SIZES[size_mode], *SIZES[to], median(bare_frames),
            median([put for put, _ in bare[size_mode]]), ' | '.join(cells)))


def wait_for_board(driver):
    """The opening's second tick has drawn the board: three pictures have gone up."""
    wait_for(driver, 'return benchPuts.filter(p => p[1]).length >= 3 ? true : null;')


def empty_cell(driver, tile, left, top):
    """The column and row of the empty cell, found by its panel colour at the cell's centre."""
    return driver.execute_script(
        "var c = document.getElementById('tilora-canvas').getContext('2d');"
        "var tile = arguments[0], left = arguments[1], top = arguments[2];"
        "for (var col = 0; col < 4; ++col) for (var row = 0; row < 4; ++row) {"
        "  var d = c.getImageData(left + col * tile + tile / 2, top + row * tile + tile / 2,"
        "                         1, 1).data;"
        "  if (d[0] === 0xD9 && d[1] === 0xED && d[2] === 0xF0) return [col, row]; }"
        "return null;", tile, left, top)


def bench_tile_moves(driver, address):
    load(driver, address, 'index.html', 0)
    wait_for_board(driver)
    tile, left, top = 256, 60, 320
    column, row = empty_cell(driver, tile, left, top)
    other = (column + 1 if column < 3 else column - 1, row)
    cells = [other, (column, row)]
    times = []
    for index in range(TILE_CLICKS):
        cell = cells[index % 2]
        times.append(click(driver, 'tilora-canvas', left + cell[0] * tile + tile // 2,
                           top + cell[1] * tile + tile // 2))
    print('| tile move at full size | release to the last put | %s |' %
          median([put for put, _ in times]))
    print('| | release to the frame | %s |' % median([frame for _, frame in times]))


def children_of(pid):
    """Every process below pid, from /proc."""
    parents = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as file:
                    parents[int(entry)] = int(file.read().rsplit(')', 1)[1].split()[1])
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        parent = todo.pop()
        for child, its_parent in parents.items():
            if its_parent == parent:
                found.append(child)
                todo.append(child)
    return found


def renderer_rss(driver):
    """The resident memory of the browser's page processes (its renderers), in bytes."""
    total = 0
    for pid in children_of(driver.service.process.pid):
        try:
            with open('/proc/%d/cmdline' % pid, 'rb') as file:
                if b'--type=renderer' not in file.read():
                    continue
            with open('/proc/%d/status' % pid) as file:
                total += next(int(line.split()[1]) * 1024 for line in file
                              if line.startswith('VmRSS:'))
        except (OSError, StopIteration):
            pass
    return total


def memory(driver):
    driver.execute_script('gc();')
    return driver.execute_script(
        'return [wasmMemory.buffer.byteLength, performance.memory.usedJSHeapSize];') + [
            renderer_rss(driver)]


def bench_memory(driver, address):
    load(driver, address, 'index.html', 1)
    wait_for_board(driver)
    start = memory(driver)
    print('| after | wasm memory | JavaScript heap | the page processes, resident |')
    print('|---|---|---|---|')
    row = '| %s | %.1f MiB | %.1f MiB | %.1f MiB |'
    print(row % ('start (half)', *(value / 2**20 for value in start)))
    for cycle in range(1, MEMORY_CYCLES + 1):
        for size_mode in (1, 0, 2):
            click(driver, 'tilora-canvas', *SIZE_STEPS[size_mode][0])
        now = memory(driver)
        print(row % ('cycle %d (half)' % cycle, *(value / 2**20 for value in now)))


def site_size(site):
    print('| file | served | gzip -9 |')
    print('|---|---|---|')
    total = total_gzip = 0
    names = sorted(os.path.relpath(os.path.join(folder, name), site)
                   for folder, _, files in os.walk(site) for name in files)
    for name in names:
        with open(os.path.join(site, name), 'rb') as file:
            content = file.read()
        packed = len(gzip.compress(content, 9))
        total += len(content)
        total_gzip += packed
        print('| %s | %d B | %d B |' % (name, len(content), packed))
    print('| all | %d B (%.2f MB) | %d B |' % (total, total / 1e6, total_gzip))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    site, bench_site, peer_site = sys.argv[1], sys.argv[2], sys.argv[3]
    served = tempfile.mkdtemp(prefix='tilora-web-bench.')
    try:
        shutil.copytree(site, served, dirs_exist_ok=True)
        shutil.copytree(bench_site, served, dirs_exist_ok=True)
        shutil.copytree(peer_site, os.path.join(served, 'peer'))
        if BASELINE_SITE:
            shutil.copytree(BASELINE_SITE, os.path.join(served, 'baseline'))
        with open(os.path.join(served, 'blank.html'), 'w') as file:
            file.write('<!DOCTYPE html><title>blank</title><link rel="icon" href="data:,">')
        handler = functools.partial(QuietHandler, directory=served)
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        address = 'http://127.0.0.1:%d/' % server.server_port
        driver = start_browser()
        try:
            print('\n== web: a fresh visit to the first picture beside the peer page, over '
                  'emulated links (cache off), %d loads each, by turns' % NETWORK_RUNS)
            bench_networks(driver, address)
            print('\n== web: load to the first picture, %d runs each, by turns' % RUNS)
            bench_loads(driver, address)
            print('\n== web: size change, release to the last picture, %d runs each' % RUNS)
            bench_size_changes(driver, address)
            print('\n== web: tile moves, %d clicks' % TILE_CLICKS)
            bench_tile_moves(driver, address)
            print('\n== web: memory after size cycles')
            bench_memory(driver, address)
        finally:
            driver.quit()
            server.shutdown()
        print('\n== web: the site as served')
        site_size(site)
        if BASELINE_SITE:
            print('\n== web: the baseline site as served')
            site_size(BASELINE_SITE)
    finally:
        shutil.rmtree(served, ignore_errors=True)


main()
