#!/usr/bin/env python3
"""The game's keys on the page, as the shell's shortcut table matches them: F2 and Escape with
Shift, Ctrl or Alt held, alone or together, do nothing and are left to the browser, and so is a
key the game has no use for; then F2 alone downloads one screenshot and Escape alone ends the
game, and the browser acts on neither."""

from selenium.webdriver.common.action_chains import ActionChains

from page_driver import Keys, Session, check, run

# Notes, after the page's own handler, each key pressed other than a modifier, with whether the
# page kept the browser from acting on it.
NOTE_KEYS = """
window.tiloraKeys = [];
window.addEventListener('keydown', function(event) {
  if (['Shift', 'Control', 'Alt'].indexOf(event.key) < 0) {
    window.tiloraKeys.push(event.defaultPrevented);
  }
});
"""

# The presses that do nothing: (name, key, modifiers held).
LEFT_TO_THE_BROWSER = [
    ('Shift+F2', Keys.F2, [Keys.SHIFT]),
    ('Ctrl+F2', Keys.F2, [Keys.CONTROL]),
    ('Alt+F2', Keys.F2, [Keys.ALT]),
    ('Ctrl+Shift+F2', Keys.F2, [Keys.CONTROL, Keys.SHIFT]),
    ('Ctrl+Alt+F2', Keys.F2, [Keys.CONTROL, Keys.ALT]),
    ('Shift+Escape', Keys.ESCAPE, [Keys.SHIFT]),
    ('Ctrl+Escape', Keys.ESCAPE, [Keys.CONTROL]),
    ('Alt+Escape', Keys.ESCAPE, [Keys.ALT]),
    ('Q', 'q', []),
]


def press(session, key, modifiers):
    actions = ActionChains(session.driver, duration=0)
    for modifier in modifiers:
        actions.key_down(modifier)
    actions.send_keys(key)
    for modifier in reversed(modifiers):
        actions.key_up(modifier)
    actions.perform()


def scenario():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        session.script(NOTE_KEYS)
        board = session.canvas()

        for name, key, modifiers in LEFT_TO_THE_BROWSER:
            press(session, key, modifiers)
            check(session.canvas_size() != (0, 0), '%s ended the game' % name)
            check(session.canvas() == board, '%s changed the canvas' % name)
        session.press_key(Keys.F2)
        name, _ = session.wait_for_download()
        check(name.startswith('Tilora ') and name.endswith('.bmp'), 'F2 gave %r' % name)
        session.press_key(Keys.ESCAPE)
        check(session.canvas_size() == (0, 0), 'Escape did not end the game')

        prevented = session.script('return window.tiloraKeys;')
        names = [name for name, _, _ in LEFT_TO_THE_BROWSER] + ['F2', 'Escape']
        expected = [False] * len(LEFT_TO_THE_BROWSER) + [True, True]
        check(prevented == expected,
              'kept from the browser, key by key: %s' % list(zip(names, prevented)))

run(scenario)
