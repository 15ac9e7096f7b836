#!/usr/bin/env python3
"""The opening as a player sees it: the page's title and icon, the canvas centred in the page,
hidden until it is shown with the splash, the title on the first tick and the board on the
next, each picture the Linux program's for the same size; nothing is loaded from outside the
site. What the canvas
shows is recorded at every picture put up while it is visible, so that the order is checked
whatever the machine's load."""

import base64
import os

from page_driver import Session, check, poll_until, run, WINDOW_SIZES, WINDOW_TITLE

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


# Keeps a copy of the canvas after each of the first pictures put on it while it is visible, and
# whether the game's canvas was visible when it was put on the page.
RECORD_SHOWN_PICTURES = """
window.tiloraShown = [];
window.tiloraAddedVisible = null;
var append = Node.prototype.appendChild;
Node.prototype.appendChild = function(node) {
  if (node.id === 'tilora-canvas') window.tiloraAddedVisible = node.style.visibility !== 'hidden';
  return append.call(this, node);
};
var put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function() {
  put.apply(this, arguments);
  var canvas = this.canvas;
  if (getComputedStyle(canvas).visibility === 'visible' && window.tiloraShown.length < 3) {
    window.tiloraShown.push(this.getImageData(0, 0, canvas.width, canvas.height));
  }
};
"""


def shown_picture(session, index):
    return session.image_data('return window.tiloraShown[%d];' % index)


def scenario():
    with Session() as session:
        session.run_before_each_page(RECORD_SHOWN_PICTURES)
        session.open_page()
        splash = session.reference(1, 'splash.ppm')
        title = session.reference(1, 'title.ppm')
        check(poll_until(10, lambda: session.script('return window.tiloraShown.length;') == 3),
              'the canvas did not show three pictures')
        check(session.script('return window.tiloraAddedVisible;') is False,
              'the canvas was not hidden when it was put on the page')
        check(shown_picture(session, 0) == splash, 'the canvas shown first is not the splash')
        check(shown_picture(session, 1) == title, 'the title did not follow the splash')
        session.wait_for_board(1)
        check(shown_picture(session, 2) == session.canvas(), 'the board was not the third picture')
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

        session.solve(1)
        check(session.canvas_box() == expected, 'the canvas moved during the opening')

        resources = session.script(
            "return performance.getEntriesByType('resource').map(e => e.name);")
        outside = [name for name in resources
                   if not (name.startswith(session.address) or name.startswith('blob:') or
                           name.startswith('data:'))]
        check(not outside, 'the page loaded from outside the site: %s' % outside)


run(scenario)
