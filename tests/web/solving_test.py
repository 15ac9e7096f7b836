#!/usr/bin/env python3
"""A game played to its end at half size: shuffles until the deal can be solved, the solving
clicks, the trophy over the bottom-right cell only after the last one, the Linux program's
trophy; tiles no longer react."""

from page_driver import Session, TILE_SIZES, check, run


def corner(session):
    tile = TILE_SIZES[1]
    x, y = session.cell_centre(1, 3, 3)
    return session.canvas().crop(x - tile // 2, y - tile // 2, tile, tile)


def scenario():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        clicks = session.deal_until_solvable()
        check(clicks, 'the game dealt the solved board')
        trophy = session.reference(1, 'trophy.ppm')
        session.click_many([session.cell_centre(1, *cell) for cell in clicks[:-1]])
        check(corner(session) != trophy, 'the trophy came before the last click')
        session.click(*session.cell_centre(1, *clicks[-1]))
        check(corner(session) == trophy, 'no trophy after the solving click')
        solved = session.canvas()
        session.click_many([session.cell_centre(1, 2, 3), session.cell_centre(1, 3, 2)])
        check(session.canvas() == solved, 'a tile of the solved board moved')


run(scenario)
