#!/usr/bin/env python3
"""The credits in place of the board, in the language the browser asks pages for: English for
en-US, Hungarian for hu-HU, each the Linux program's panel; a second click on info brings the
same board back, and a size change while the credits are shown shows them at the new size. A
browser set to plain hu, or to Hungarian of Hungary in other letter cases, gets the Hungarian
panel too; Hungarian of another region the English one."""

from page_driver import SIZE_STEPS, Session, TILE_SIZES, check, run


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
            session.click(512, 64)
            session.click(*SIZE_STEPS[1][0])
            session.wait_for_canvas(0)
            check(credits_shown(session, 0) == session.reference(0, panel),
                  'with %s the credits panel at full size is not %s' % (language, panel))



def scenario_language_tags():
    for language, panel in [('hu', 'credits-hu.ppm'), ('HU', 'credits-hu.ppm'),
                            ('hu-hu', 'credits-hu.ppm'), ('hu-RO', 'credits-en.ppm')]:
        with Session(language=language) as session:
            session.open_page()
            session.wait_for_board(1)
            session.click(512, 64)
            check(credits_shown(session, 1) == session.reference(1, panel),
                  'with %s the credits panel is not %s' % (language, panel))


run(lambda: (scenario(), scenario_language_tags()))
