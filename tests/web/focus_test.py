#!/usr/bin/env python3
"""The canvas is the page's one tab stop: it has the focus once it is shown, and takes it back at
a click, and screen readers name it by the window title; Tab and Shift+Tab, pressed on it or
anywhere on the page, leave the focus on it and change nothing, so that F2 and Escape still work
after them."""

from page_driver import WINDOW_TITLE, Keys, Session, check, run

# Notes whether the page kept the browser from acting on each Tab, after the page's own handler.
NOTE_TABS = """
window.tiloraTabs = [];
window.addEventListener('keydown', function(event) {
  if (event.key === 'Tab') window.tiloraTabs.push(event.defaultPrevented);
});
"""


def canvas_focused(session):
    return session.script(
        "return document.activeElement === document.getElementById('tilora-canvas') &&"
        "       document.hasFocus();")


def accessible_name(session):
    """The canvas's name in the browser's accessibility tree."""
    document = session.driver.execute_cdp_cmd('DOM.getDocument', {})
    node = session.driver.execute_cdp_cmd('DOM.querySelector', {
        'nodeId': document['root']['nodeId'], 'selector': '#tilora-canvas'})
    tree = session.driver.execute_cdp_cmd('Accessibility.getPartialAXTree', {
        'nodeId': node['nodeId'], 'fetchRelatives': False})
    return tree['nodes'][0].get('name', {}).get('value')


def press_tabs(session):
    for modifier in (None, Keys.SHIFT, None, Keys.SHIFT, None):
        session.press_key(Keys.TAB, modifier)


def scenario():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        check(canvas_focused(session), 'the shown canvas does not have the focus')
        check(accessible_name(session) == WINDOW_TITLE,
              'the canvas is named %r for screen readers' % accessible_name(session))
        session.script(NOTE_TABS)
        board = session.canvas()

        press_tabs(session)
        check(canvas_focused(session), 'Tab took the focus from the canvas')
        check(session.canvas() == board, 'Tab changed the canvas')

        # Beside the canvas the page takes the focus; a click on the canvas gives it back, and
        # so does Tab.
        _, tile = session.empty_cell_and_neighbour(board)
        session.click(-20, 10)
        check(not canvas_focused(session), 'a click beside the canvas left the focus on it')
        session.click(*session.cell_centre(1, *tile))
        check(canvas_focused(session), 'a click on the canvas did not give it the focus')
        session.click(-20, 10)
        press_tabs(session)
        check(canvas_focused(session), 'Tab beside the canvas did not give it the focus')
        tabs = session.script('return window.tiloraTabs;')
        check(tabs == [True] * 10, 'the browser acted on Tab: %s' % tabs)

        session.press_key(Keys.F2)
        name, _ = session.wait_for_download()
        check(name.startswith('Tilora ') and name.endswith('.bmp'), 'F2 after Tab gave %r' % name)
        session.press_key(Keys.ESCAPE)
        check(session.canvas_size() == (0, 0), 'Escape after Tab did not end the game')


run(scenario)
