#!/usr/bin/env python3
"""The pictures the page fetches from its site after the splash: only those the run can show
(one colour set of tiles, the credits panel of the browser's language); a picture that is
missing from the site or damaged is handled as a failed load, its slot empty, so that drawing it
leaves what the canvas showed before, while every other picture is the Linux program's."""

import os

from page_driver import TILE_SIZES, Session, check, poll_until, run


def fetched_pictures(session):
    return [name[len(session.address):] for name in session.script(
        "return performance.getEntriesByType('resource').map(e => e.name);")
        if name.endswith('.png')]


def damaged(name):
    with open(os.path.join(os.environ['SITE'], name), 'rb') as file:
        content = bytearray(file.read())
    content[len(content) // 2] ^= 0xFF
    return bytes(content)


def scenario_only_the_run_pictures():
    with Session(language='hu-HU') as session:
        session.open_page()
        session.wait_for_board(1)
        check(poll_until(10, lambda: 'credits-hu.png' in fetched_pictures(session)),
              'the Hungarian credits were not fetched: %s' % fetched_pictures(session))
        fetched = fetched_pictures(session)
        themes = {name.split('-')[1] for name in fetched if name.startswith('tile-')}
        check(len(themes) == 1 and len(fetched) == len(set(fetched)),
              'the page fetched tiles of %s, or a picture twice: %s' % (themes, fetched))
        theme = themes.pop()
        tiles = ['tile-%s-%02d.png' % (theme, n) for n in range(1, 16)]
        expected = (['title.png', 'board.png', 'header.png', 'button-info.png',
                     'button-shuffle.png', 'button-size.png'] + tiles +
                    ['trophy.png', 'credits-hu.png'])
        check(sorted(fetched) == sorted(expected), 'the page fetched %s' % fetched)


def scenario_missing_and_damaged():
    """The title missing and the board damaged: the splash stays up through the title's second,
    and the scene has no board under its header, buttons and tiles, where the splash shows."""
    with Session(site_files={'title.png': None, 'board.png': damaged('board.png')}) as session:
        session.open_page()
        session.wait_for_board(1)
        splash = session.reference(1, 'splash.ppm')
        canvas = session.canvas()
        tile = TILE_SIZES[1]
        for x, y in [(2, tile + 2), (300, tile + 10), (573, 700)]:
            check(canvas.pixel(x, y) == splash.pixel(x, y),
                  'at (%d, %d) the canvas is not the splash under a missing board' % (x, y))
        # The solver reads every cell as one of the Linux program's tiles or fails.
        session.solve(1)


run(lambda: (scenario_only_the_run_pictures(), scenario_missing_and_damaged()))
