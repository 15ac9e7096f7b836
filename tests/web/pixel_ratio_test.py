#!/usr/bin/env python3
"""The canvas on screens of more than one device pixel a CSS pixel: at ratio 2, and at 3 after
the ratio has changed as it does with the page's zoom, each canvas pixel is a square of device
pixels of its own colour, the canvas keeps its size in CSS pixels and a click lands on its cell;
at a fractional ratio (1.5) in between, the canvas shows as the browser shows any canvas,
smoothed."""

from page_driver import Session, WINDOW_SIZES, check, poll_until, run

WINDOW = (1400, 1600)

# A copy of the game's canvas as the page shows one by default, over it at its place.
PLAIN_COPY = """
var canvas = document.getElementById('tilora-canvas');
var copy = document.createElement('canvas');
copy.width = canvas.width;
copy.height = canvas.height;
copy.getContext('2d').drawImage(canvas, 0, 0);
copy.style.cssText = 'position:absolute;z-index:1;left:' + canvas.style.left + ';top:' +
                     canvas.style.top + ';width:' + canvas.style.width + ';height:' +
                     canvas.style.height;
document.body.appendChild(copy);
return copy;
"""


def blown_up(picture, ratio):
    """The picture with each pixel made a square of ratio x ratio pixels."""
    rows = []
    for y in range(picture.height):
        row = picture.pixels[y * picture.width * 3:(y + 1) * picture.width * 3]
        wide = b''.join(row[x:x + 3] * ratio for x in range(0, len(row), 3))
        rows.extend([wide] * ratio)
    return b''.join(rows)


def set_ratio(session, ratio):
    session.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': WINDOW[0], 'height': WINDOW[1], 'deviceScaleFactor': ratio, 'mobile': False})
    check(poll_until(5, lambda: session.script('return devicePixelRatio;') == ratio),
          'the page did not take the ratio %s' % ratio)


def check_crisp(session, ratio):
    box = session.canvas_box()
    check(box[2:] == WINDOW_SIZES[1], 'at ratio %s the canvas is %s CSS pixels' % (ratio, box[2:]))
    canvas = session.canvas()
    shown = session.screenshot(box)
    check((shown.width, shown.height) == (canvas.width * ratio, canvas.height * ratio),
          'at ratio %s the screen shows the canvas in %d x %d device pixels' %
          (ratio, shown.width, shown.height))
    expected = blown_up(canvas, ratio)
    if shown.pixels != expected:
        wrong = sum(1 for i in range(0, len(expected), 3)
                    if shown.pixels[i:i + 3] != expected[i:i + 3])
        fail_text = 'at ratio %s, %d of %d device pixels differ from their canvas pixel'
        check(False, fail_text % (ratio, wrong, len(expected) // 3))


def check_click_lands(session):
    board = session.canvas()
    empty, tile = session.empty_cell_and_neighbour(board)
    session.click(*session.cell_centre(1, *tile))
    check(session.empty_cell_and_neighbour(session.canvas())[0] == tile,
          'a click at ratio %s missed its cell' % session.script('return devicePixelRatio;'))
    session.click(*session.cell_centre(1, *empty))
    check(session.canvas() == board, 'the tile did not slide back')


def scenario():
    with Session(window=WINDOW, pixel_ratio=2) as session:
        session.open_page()
        session.wait_for_board(1)
        check(session.script('return devicePixelRatio;') == 2, 'the page has no ratio of 2')
        check_crisp(session, 2)
        check_click_lands(session)

        set_ratio(session, 1.5)
        box = session.canvas_box()
        shown = session.screenshot(box)
        copy = session.script(PLAIN_COPY)
        check(session.screenshot(box) == shown,
              'at ratio 1.5 the canvas does not show as a plain canvas does')
        session.script('arguments[0].remove();', copy)

        set_ratio(session, 3)
        check_crisp(session, 3)
        check_click_lands(session)


run(scenario)
