#!/usr/bin/env python3
"""The size button steps half -> full -> quarter -> half: each step gives the canvas the client
size of the new size, keeps its top-left corner on the page, and draws the same game at the new
size, every cell and the header the Linux program's pictures of that size."""

from page_driver import Session, check, run, SIZE_STEPS, WINDOW_SIZES


def empty_cell(session, size_mode, picture):
    for column in range(4):
        for row in range(4):
            if picture.pixel(*session.cell_centre(size_mode, column, row)) == (0xD9, 0xED, 0xF0):
                return column, row
    return None


def scenario():
    with Session(window=(1400, 1600)) as session:
        session.open_page()
        session.wait_for_board(1)
        corner = session.canvas_box()[:2]
        empty = empty_cell(session, 1, session.canvas())
        check(empty is not None, 'no empty cell at half size')
        size_mode = 1
        for _ in range(3):
            button, next_mode = SIZE_STEPS[size_mode]
            session.click(*button)
            check(session.canvas_size() == WINDOW_SIZES[next_mode],
                  'size %d -> %d: the canvas is %s' % (size_mode, next_mode, session.canvas_size()))
            box = session.canvas_box()
            check(box[:2] == corner, 'size %d -> %d moved the canvas from %s to %s' %
                  (size_mode, next_mode, corner, box[:2]))
            check(box[2:] == WINDOW_SIZES[next_mode], 'the canvas is shown at %s' % (box[2:],))
            check(session.header_middle_shown(next_mode),
                  'size %d -> %d: the header is not that of the new size' % (size_mode, next_mode))
            picture = session.canvas()
            session.solve(next_mode, picture)
            check(empty_cell(session, next_mode, picture) == empty,
                  'size %d -> %d changed the board' % (size_mode, next_mode))
            size_mode = next_mode


run(scenario)
