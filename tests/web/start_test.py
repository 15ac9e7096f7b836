#!/usr/bin/env python3
"""The page's start when something is wrong: each way of failing to start (a file of the game
missing, cut or damaged, a browser without WebAssembly, the page opened as a file, a sandboxed
frame) shows its line of text instead of a blank page; a served Tilora.prefs that answers late
or never does not hold the first picture, and the page then goes on as when none is served."""

import os
import time

from page_driver import PREFS_KEY, Session, check, poll_until, prefs_bytes, run

MISSING = 'a file of the game is missing'
DAMAGED = 'a file of the game is damaged'
FRAMED = 'inside this frame'
NO_WEBASSEMBLY = 'does not run WebAssembly'
SERVED = 'make web-run'


def site_file(name):
    with open(os.path.join(os.environ['SITE'], name), 'rb') as file:
        return file.read()


def cut(name, fraction=0.5):
    content = site_file(name)
    return content[:int(len(content) * fraction)]


def damaged(name):
    content = bytearray(site_file(name))
    content[64:128] = b'\xff' * 64
    return bytes(content)


# What is done to the site or the page, and the line's words: (name, site_files, opening, words).
def open_page(session):
    session.open_page()


def open_as_file(session):
    session.driver.get('file://' + session.site + '/index.html')


def open_in_sandboxed_frame(session):
    session.driver.get(session.address + 'framed.html')
    session.driver.switch_to.frame(0)


def open_without_webassembly(session):
    session.run_before_each_page('delete window.WebAssembly;')
    session.open_page()


FRAME_PAGE = b'<!DOCTYPE html><iframe sandbox="allow-scripts" src="index.html"></iframe>'
CASES = [
    ('tilora.wasm missing', {'tilora.wasm': None}, open_page, MISSING),
    ('tilora.wasm cut', {'tilora.wasm': cut('tilora.wasm')}, open_page, DAMAGED),
    ('tilora.wasm damaged', {'tilora.wasm': damaged('tilora.wasm')}, open_page, DAMAGED),
    ('tilora.js missing', {'tilora.js': None}, open_page, MISSING),
    # A script cut between two statements runs without an error: cut at several places.
    ('tilora.js cut at a quarter', {'tilora.js': cut('tilora.js', 0.25)}, open_page, DAMAGED),
    ('tilora.js cut', {'tilora.js': cut('tilora.js')}, open_page, DAMAGED),
    ('tilora.js cut at three quarters', {'tilora.js': cut('tilora.js', 0.75)}, open_page, DAMAGED),
    ('no WebAssembly', {}, open_without_webassembly, NO_WEBASSEMBLY),
    ('opened as a file', {}, open_as_file, SERVED),
    ('a sandboxed frame', {'framed.html': FRAME_PAGE}, open_in_sandboxed_frame, FRAMED),
]


def scenario_failures():
    for name, site_files, opening, words in CASES:
        with Session(site_files=site_files) as session:
            opening(session)
            check(poll_until(10, lambda: session.failure_line() is not None),
                  '%s: the page shows no line' % name)
            line = session.failure_line()
            check(words in line, '%s: the page says %r' % (name, line))
            check(not session.canvas_shown(), '%s: a canvas is shown' % name)


def scenario_working_page_shows_no_line():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        check(session.failure_line() is None, 'a working page says %r' % session.failure_line())


def scenario_held_back_prefs():
    """A served Tilora.prefs naming quarter size that comes after 10 s, or never: the splash is
    up within 3 s at the size of no served file, and the page's own storage is the data folder."""
    for seconds in (10, None):
        with Session(site_files={'Tilora.prefs': prefs_bytes(2)},
                     held_back={'Tilora.prefs': seconds}) as session:
            session.open_page()
            started = time.monotonic()
            session.wait_for_canvas(1, seconds=3)
            check(time.monotonic() - started < 3,
                  'with a Tilora.prefs held back %s s the splash took %.1f s' %
                  (seconds, time.monotonic() - started))
            session.wait_for_board(1)
            session.open_page()
            check(session.stored(PREFS_KEY) == prefs_bytes(1),
                  'with a Tilora.prefs held back the page stored %r' % session.stored(PREFS_KEY))


run(lambda: (scenario_failures(), scenario_working_page_shows_no_line(),
             scenario_held_back_prefs()))
