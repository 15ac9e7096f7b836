#!/usr/bin/env python3
"""Clicks as a player gives them: a tile beside the empty cell slides and slides back; a press on
a tile released off the canvas moves nothing, and so do a press beside the canvas released on a
tile and a press whose pointer is cancelled or loses its capture, while the next click moves; the
right button moves nothing; two buttons held at once move a tile as the click rule says; positions
are canvas pixels whatever the page's zoom and scroll; a flood of clicks is taken whole, one move
each."""

from page_driver import MouseButton, Session, check, run


# Notes the pointer of each press on the canvas, after the page's own handler has taken it.
NOTE_PRESSED_POINTER = """
document.getElementById('tilora-canvas').addEventListener('pointerdown', function(event) {
  window.tiloraPressedPointer = event.pointerId;
});
"""
LET_GO_OF_CAPTURE = ("document.getElementById('tilora-canvas')"
                     "  .releasePointerCapture(window.tiloraPressedPointer);")


# Two buttons held at once, each case as steps (where, 'down' or 'up', button), and whether the
# tile moves. A press starts the grab only when its button is the only one down, wherever the
# others were pressed; the left button's release in the grab is the click.
TILE, BESIDE = 'tile', 'beside'
CHORDS = [
    ('a left click while the right button is held', [
        (TILE, 'down', MouseButton.RIGHT), (TILE, 'down', MouseButton.LEFT),
        (TILE, 'up', MouseButton.LEFT), (TILE, 'up', MouseButton.RIGHT)], True),
    ('a left click while the middle button is held', [
        (TILE, 'down', MouseButton.MIDDLE), (TILE, 'down', MouseButton.LEFT),
        (TILE, 'up', MouseButton.LEFT), (TILE, 'up', MouseButton.MIDDLE)], True),
    ('a right click while the left button is held', [
        (TILE, 'down', MouseButton.LEFT), (TILE, 'down', MouseButton.RIGHT),
        (TILE, 'up', MouseButton.RIGHT), (TILE, 'up', MouseButton.LEFT)], True),
    ('a left click while the middle button pressed beside the canvas is held', [
        (BESIDE, 'down', MouseButton.MIDDLE), (TILE, 'down', MouseButton.LEFT),
        (TILE, 'up', MouseButton.LEFT), (TILE, 'up', MouseButton.MIDDLE)], False),
    ('a right click while the left button pressed beside the canvas is held', [
        (BESIDE, 'down', MouseButton.LEFT), (TILE, 'down', MouseButton.RIGHT),
        (TILE, 'up', MouseButton.RIGHT), (TILE, 'up', MouseButton.LEFT)], False),
]


def press_buttons(session, steps, point):
    """The steps of a chord, TILE being point and BESIDE left of the canvas in its row."""
    places = {TILE: point, BESIDE: (-20, point[1])}
    actions = session.pointer_actions()
    for place, step, button in steps:
        actions.pointer_action.move_to_location(*session.viewport_point(*places[place]))
        if step == 'down':
            actions.pointer_action.pointer_down(button)
        else:
            actions.pointer_action.pointer_up(button)
    actions.perform()


def capture_let_go(session, point):
    """A left press on the canvas at point whose capture the page lets go of once the canvas
    holds it, then the release there."""
    session.script(NOTE_PRESSED_POINTER)
    x, y = point
    actions = session.pointer_actions()
    actions.pointer_action.move_to_location(*session.viewport_point(x, y))
    actions.pointer_action.pointer_down(MouseButton.LEFT)
    actions.pointer_action.move_to_location(*session.viewport_point(x + 3, y + 3))
    actions.perform()
    session.script(LET_GO_OF_CAPTURE)
    actions = session.pointer_actions()
    actions.pointer_action.move_to_location(*session.viewport_point(x, y))
    actions.pointer_action.pointer_up(MouseButton.LEFT)
    actions.perform()


def touch_cancelled(session, point):
    """A touch at point that the browser cancels, then the mouse moved from beside the canvas
    onto point."""
    x, y = session.viewport_point(*point)
    touch = {'x': x, 'y': y, 'id': 0}
    session.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                   {'type': 'touchStart', 'touchPoints': [touch]})
    session.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                   {'type': 'touchCancel', 'touchPoints': []})
    actions = session.pointer_actions()
    actions.pointer_action.move_to_location(*session.viewport_point(-20, point[1]))
    actions.pointer_action.move_to_location(x, y)
    actions.perform()


def scenario():
    with Session(window=(900, 600)) as session:
        session.open_page()
        session.wait_for_board(1)
        board = session.canvas()
        empty, tile = session.empty_cell_and_neighbour(board)

        # The right button and a press released off the canvas move nothing.
        session.click(*session.cell_centre(1, *tile), button='right')
        session.click(*session.cell_centre(1, *tile), button='middle')
        check(session.canvas() == board, 'a right or middle click moved a tile')
        _, _, width, _ = session.canvas_box()
        x, y = session.cell_centre(1, *tile)
        session.press_and_release_at((x, y), (width + 20, y))
        check(session.canvas() == board, 'a press released beside the canvas moved a tile')
        session.press_and_release_at((x, y), (-20, y))
        check(session.canvas() == board, 'a press released left of the canvas moved a tile')
        session.press_and_release_at((-20, y), (x, y))
        check(session.canvas() == board, 'a press beside the canvas released on a tile moved it')

        for name, steps, moves in CHORDS:
            press_buttons(session, steps, (x, y))
            moved = session.canvas() != board
            check(moved == moves, '%s %s' % (name, 'moved nothing' if moves else 'moved a tile'))
            if moved:
                session.click(*session.cell_centre(1, *empty))
                check(session.canvas() == board, 'the tile did not slide back after %s' % name)

        # A press that loses the grab moves nothing, as a lost capture on the desktop, and the
        # next click is taken whole.
        for lose_grab in (capture_let_go, touch_cancelled):
            lose_grab(session, (x, y))
            check(session.canvas() == board, '%s moved a tile' % lose_grab.__name__)
            session.click(x, y)
            check(session.empty_cell_and_neighbour(session.canvas())[0] == tile,
                  'the click after %s did not move the tile' % lose_grab.__name__)
            session.click(*session.cell_centre(1, *empty))
            check(session.canvas() == board, 'the tile did not slide back')

        # The tile slides into the empty cell and back.
        session.press_and_release_at((x, y), (x + 5, y + 5))
        moved = session.canvas()
        check(moved != board, 'a click on a tile beside the empty cell moved nothing')
        check(session.empty_cell_and_neighbour(moved)[0] == tile,
              'the empty cell is not where the tile was')
        session.click(*session.cell_centre(1, *empty))
        check(session.canvas() == board, 'the tile did not slide back')

        # The page scrolled (the window is shorter than the canvas) and zoomed to two device
        # pixels a page pixel: the click still lands on the cell in canvas pixels.
        session.script('window.scrollTo(0, 300);')
        check(session.script('return scrollY;') > 0, 'the page did not scroll')
        session.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': 900, 'height': 600, 'deviceScaleFactor': 2, 'mobile': False})
        session.click(*session.cell_centre(1, *tile))
        check(session.empty_cell_and_neighbour(session.canvas())[0] == tile,
              'a click on the scrolled and zoomed page missed its cell')
        session.click(*session.cell_centre(1, *empty))
        check(session.canvas() == board, 'the tile did not slide back on the scrolled page')
        session.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

        # A flood: the tile and the cell it moves to clicked by turns 101 times in one burst,
        # each click one move, so the board ends one move away.
        points = [session.cell_centre(1, *(tile if turn % 2 == 0 else empty))
                  for turn in range(101)]
        session.click_many(points)
        check(session.canvas() == moved, 'after 101 clicks by turns the board is not one move away')


run(scenario)
