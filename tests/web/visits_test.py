#!/usr/bin/env python3
"""A new deal at every visit: the random source of the page is seeded anew at each visit, so the
first boards of many fresh visits, colour set and tiles, are all different."""

from page_driver import Session, check, run

VISITS = 12


def scenario():
    with Session() as session:
        boards = []
        for _ in range(VISITS):
            session.open_page()
            session.wait_for_board(1)
            boards.append(session.canvas().pixels)
        check(len(set(boards)) == VISITS,
              '%d fresh visits showed only %d different boards' % (VISITS, len(set(boards))))


run(scenario)
