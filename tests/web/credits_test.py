#!/usr/bin/env python3
"""The credits in place of the board, in the language the browser asks pages for: English for
en-US, Hungarian for hu-HU, each the Linux program's panel; a second click on info brings the
same board back."""

from page_driver import Session, TILE_SIZES, check, run


def credits_shown(session, size_mode):
    tile = TILE_SIZES[size_mode]
    picture = session.canvas()
    return picture.crop(0, tile, picture.width, picture.width)


def scenario():
    for language, panel in [('en-US', 'credits-en.ppm'), ('hu-HU', 'credits-hu.ppm')]:
        with Session(language=language) as session:
            session.open_page()
            session.wait_for_board(1)
            board = session.canvas()
            session.click(512, 64)
            check(credits_shown(session, 1) == session.reference(1, panel),
                  'with %s the credits panel is not %s' % (language, panel))
            session.click(512, 64)
            check(session.canvas() == board, 'with %s the board did not come back' % language)


run(scenario)
