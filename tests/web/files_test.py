#!/usr/bin/env python3
"""The game's files in the browser: F2 downloads "Tilora DD-MM-YYYY HH-MM-SS.bmp" of the local
time, whose pixels are the canvas's, and Shift+F2 nothing; the size is kept in the page's own
storage as the exact bytes of the preferences file, across a reload and across closing the page;
preferences the page kept before are read byte for byte; a page that may keep nothing still
plays; a Tilora.prefs served beside the page is the program's folder, read and never written."""

import re
import struct
import time

from page_driver import (PREFS_KEY, Keys, Picture, Session, SIZE_STEPS, WINDOW_SIZES, check,
                         poll_until, prefs_bytes, run)


def bmp_picture(content):
    """The pixels of an uncompressed 24-bit BMP, top row first."""
    check(content[:2] == b'BM', 'the download is no BMP file')
    offset, = struct.unpack_from('<I', content, 10)
    width, height, planes, depth, compression = struct.unpack_from('<iiHHI', content, 18)
    check((planes, depth, compression) == (1, 24, 0), 'the BMP is not plain 24-bit')
    pitch = (width * 3 + 3) // 4 * 4
    check(len(content) == offset + pitch * abs(height), 'the BMP has %d bytes' % len(content))
    rows = []
    for y in range(abs(height)):
        stored = y if height < 0 else abs(height) - 1 - y
        row = content[offset + stored * pitch:offset + stored * pitch + width * 3]
        rows.append(b''.join(bytes((row[x + 2], row[x + 1], row[x]))
                             for x in range(0, width * 3, 3)))
    return Picture(width, abs(height), b''.join(rows))


def check_screenshot(session):
    before = time.time()
    session.press_key(Keys.F2)
    name, content = session.wait_for_download()
    after = time.time()
    match = re.fullmatch(r'Tilora (\d\d)-(\d\d)-(\d{4}) (\d\d)-(\d\d)-(\d\d)\.bmp', name)
    check(match, 'screenshot name %r' % name)
    day, month, year, hour, minute, second = (int(n) for n in match.groups())
    taken = time.mktime((year, month, day, hour, minute, second, 0, 0, -1))
    check(int(before) <= taken <= after, 'screenshot %r is not of the time it was taken' % name)
    check(bmp_picture(content) == session.canvas(), 'the screenshot is not the canvas')


def step_size(session, size_mode):
    button, next_mode = SIZE_STEPS[size_mode]
    session.click(*button)
    return next_mode


def scenario_screenshot_and_storage():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        check(session.stored() is None, 'the page stored preferences before the game ended')
        session.press_key(Keys.F2, Keys.SHIFT)
        check_screenshot(session)
        check(session.storage_keys() == [], 'the screenshot went into the page storage')

        # The size kept across a reload: the page being left saves it.
        quarter = step_size(session, step_size(session, 1))
        session.open_page()
        check(session.stored() == prefs_bytes(quarter),
              'stored preferences after the reload: %r' % session.stored())
        check(session.storage_keys() == [PREFS_KEY],
              'the page storage holds %s' % session.storage_keys())
        session.wait_for_board(quarter)

        # And across closing the page.
        first = session.driver.current_window_handle
        half = step_size(session, quarter)
        session.driver.switch_to.new_window('tab')
        second = session.driver.current_window_handle
        session.driver.switch_to.window(first)
        session.driver.close()
        session.driver.switch_to.window(second)
        session.open_page()
        check(session.stored() == prefs_bytes(half),
              'stored preferences after closing the page: %r' % session.stored())
        session.wait_for_board(half)


def scenario_one_store_a_save():
    """The page's storage gets the preferences once a save, and nothing from a start that only
    read them: the first save, a start on the saved file, and a save while the page is left."""
    def check_stores(expected, what):
        stores = session.take_stores()
        check(stores == expected, '%s stored %r' % (what, stores))

    with Session() as session:
        session.record_stores()
        session.open_page()
        session.wait_for_board(1)
        full = step_size(session, 1)
        session.press_key(Keys.ESCAPE)
        check_stores([(PREFS_KEY, prefs_bytes(full))], 'the first save')
        session.open_page()
        session.wait_for_board(full)
        check_stores([], 'a start on the saved preferences')
        quarter = step_size(session, full)
        session.open_page()
        check_stores([(PREFS_KEY, prefs_bytes(quarter))], 'leaving the page')
        session.wait_for_board(quarter)


# Preferences as the page kept them before, one character a byte in its storage: a player's
# comment of 40,000 bytes from 0x80 up before the size, which a store that took the characters
# as text (UTF-8, two bytes each) would push past the bytes the game reads.
KEPT_PREFS = (b'\xef\xbb\xbf\r\n; ' + b'\xe9' * 40000 + b'\r\n[General]\r\nSize = 2\r\n')
BLANK_PAGE = b'<!DOCTYPE html><title>blank</title><link rel="icon" href="data:,">'


def scenario_kept_prefs():
    """The size in preferences the page kept is read byte for byte, the save replaces them with
    the game's own, and the page's other entries are left alone."""
    with Session(site_files={'blank.html': BLANK_PAGE}) as session:
        session.driver.get(session.address + 'blank.html')
        session.script('localStorage.setItem(arguments[0], arguments[1]);'
                       'localStorage.setItem("another page", "its own");',
                       PREFS_KEY, KEPT_PREFS.decode('latin-1'))
        session.open_page()
        session.wait_for_board(2)
        half = step_size(session, 2)
        session.press_key(Keys.ESCAPE)
        check(session.stored() == prefs_bytes(half), 'Escape saved %r' % session.stored())
        check(sorted(session.storage_keys()) == sorted([PREFS_KEY, 'another page']) and
              session.stored('another page') == b'its own',
              'the page storage holds %s' % session.storage_keys())


# A page that may keep nothing: every use of its storage fails, as where the browser denies it.
NO_STORAGE = """
Object.defineProperty(window, 'localStorage', {
  get: function() { throw new DOMException('The page may keep nothing.', 'SecurityError'); }
});
"""


def scenario_no_storage():
    """Where the page may keep nothing, the game starts at half size, plays, downloads F2's
    picture, and ends on Escape, its save failing quietly."""
    with Session() as session:
        session.run_before_each_page(NO_STORAGE)
        session.open_page()
        session.wait_for_board(1)
        full = step_size(session, 1)
        check(session.canvas_size() == WINDOW_SIZES[full], 'the size button did not work')
        check_screenshot(session)
        session.press_key(Keys.ESCAPE)
        check(poll_until(5, lambda: session.canvas_size() == (0, 0)),
              'the game did not end on Escape')


def scenario_program_folder():
    served = prefs_bytes(2)
    with Session(site_files={'Tilora.prefs': served}) as session:
        session.open_page()
        session.wait_for_board(2)
        half = step_size(session, 2)
        check(session.canvas_size() == WINDOW_SIZES[half], 'the size button did not work')
        check_screenshot(session)
        session.open_page()
        session.wait_for_board(2)
        check(session.storage_keys() == [],
              'with a served Tilora.prefs the page stored %s' % session.storage_keys())
        with open(session.site + '/Tilora.prefs', 'rb') as file:
            check(file.read() == served, 'the served Tilora.prefs changed')


run(lambda: (scenario_screenshot_and_storage(), scenario_one_store_a_save(),
             scenario_kept_prefs(), scenario_no_storage(), scenario_program_folder()))
