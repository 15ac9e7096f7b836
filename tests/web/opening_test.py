#!/usr/bin/env python3
"""The opening as a player sees it: the page's title and icon, the canvas centred in the page and
shown with the splash, the title on the first tick and the board on the next, each picture the
Linux program's for the same size; nothing is loaded from outside the site."""

import base64
import os

from page_driver import Session, check, poll_until, run, WINDOW_SIZES

WINDOW_TITLE = 'Tilora - 1.0.0.0 (x86) - Velliston Interactive (velliston-interactive.example)'
ICON = os.path.join(os.path.dirname(__file__), '..', '..', 'artwork', 'images', 'icon.png')


def page_icon(session):
    encoded = session.driver.execute_async_script(
        "var done = arguments[0];"
        "var link = document.querySelector('link[rel=\"icon\"]');"
        "fetch(link.href).then(r => r.arrayBuffer()).then(b => {"
        "  var bytes = new Uint8Array(b), text = '';"
        "  for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);"
        "  done([link.type, btoa(text)]); });")
    return encoded[0], base64.b64decode(encoded[1])


def scenario():
    with Session() as session:
        session.open_page()
        splash = session.reference(1, 'splash.ppm')
        title = session.reference(1, 'title.ppm')
        check(poll_until(10, session.canvas_shown), 'the canvas was never shown')
        check(session.canvas() == splash, 'the canvas shown first is not the splash')
        check(session.driver.title == WINDOW_TITLE, 'page title %r' % session.driver.title)
        with open(ICON, 'rb') as file:
            check(page_icon(session) == ('image/png', file.read()),
                  'the page icon is not the program icon')

        view_width, view_height = session.script(
            'return [document.documentElement.clientWidth, document.documentElement.clientHeight];')
        width, height = WINDOW_SIZES[1]
        expected = ((view_width - width) // 2, (view_height - height) // 2, width, height)
        check(session.canvas_box() == expected,
              'the canvas is at %s, not centred at %s' % (session.canvas_box(), expected))

        check(poll_until(3, lambda: session.canvas() == title), 'the title did not follow the splash')
        session.wait_for_board(1, seconds=3)
        status, _ = session.solve(1)
        check(session.canvas_box() == expected, 'the canvas moved during the opening')

        resources = session.script(
            "return performance.getEntriesByType('resource').map(e => e.name);")
        outside = [name for name in resources
                   if not (name.startswith(session.address) or name.startswith('blob:') or
                           name.startswith('data:'))]
        check(not outside, 'the page loaded from outside the site: %s' % outside)


run(scenario)
