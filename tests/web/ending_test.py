#!/usr/bin/env python3
"""How the game ends on the page: Escape with a modifier does nothing; Escape saves the size,
removes the canvas and says in one line that the game has ended, with a link that starts it
again at the saved size. A page the browser kept and shows again starts the game anew when it
was left while playing, and says again that it ended when the player had ended it. Where the
page cannot draw, the error box titled "Tilora::ERROR" says "Unable to open window." with one OK
button, and nothing is saved."""

from page_driver import (Keys, SIZE_STEPS, WINDOW_SIZES, Session, check, poll_until, prefs_bytes,
                         run)

NO_CANVAS = "HTMLCanvasElement.prototype.getContext = function() { return null; };"


def scenario_escape():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        button, full = SIZE_STEPS[1]
        session.click(*button)
        for modifier in (Keys.SHIFT, Keys.CONTROL, Keys.ALT):
            session.press_key(Keys.ESCAPE, modifier)
        check(session.canvas_size() != (0, 0), 'Escape with a modifier ended the game')
        session.press_key(Keys.ESCAPE)
        check(session.canvas_size() == (0, 0), 'the canvas stayed after Escape')
        check(session.stored() == prefs_bytes(full), 'Escape saved %r' % session.stored())
        ended = session.driver.find_element('id', 'tilora-ended')
        check(ended.text == 'Tilora has ended. Start it again', 'the page says %r' % ended.text)
        ended.find_element('tag name', 'a').click()
        session.wait_for_board(full)


# Notes in the tab's session storage, which outlives a reload, that a page came back from the
# browser's back/forward cache.
NOTE_RESTORED = """
window.addEventListener('pageshow', function(event) {
  if (event.persisted) sessionStorage.setItem('tilora-restored', 'yes');
});
"""
OTHER_PAGE = b'<!DOCTYPE html><title>Elsewhere</title><p>Elsewhere</p>'


def leave_and_come_back(session):
    """To another page of the site and back, the game's page kept by the browser meanwhile."""
    session.script("sessionStorage.removeItem('tilora-restored');")
    session.driver.get(session.address + 'other.html')
    session.driver.back()
    check(poll_until(10, lambda: session.script(
        "return sessionStorage.getItem('tilora-restored');") == 'yes'),
        'the page did not come back from the back/forward cache')


def scenario_restored_page():
    with Session(site_files={'other.html': OTHER_PAGE}) as session:
        session.run_before_each_page(NOTE_RESTORED)
        session.open_page()
        session.wait_for_board(1)
        button, full = SIZE_STEPS[1]
        session.click(*button)

        # Left while playing: the game saved on the way out and starts anew at that size.
        leave_and_come_back(session)
        session.wait_for_board(full)
        button, quarter = SIZE_STEPS[full]
        session.click(*button)
        check(session.canvas_size() == WINDOW_SIZES[quarter],
              'the game that came back does not take clicks')

        # Ended before leaving: the page says so again, and its link starts the game.
        session.press_key(Keys.ESCAPE)
        leave_and_come_back(session)
        ended = session.driver.find_element('id', 'tilora-ended')
        check(ended.text == 'Tilora has ended. Start it again', 'the page says %r' % ended.text)
        ended.find_element('tag name', 'a').click()
        session.wait_for_board(quarter)


def scenario_no_canvas():
    with Session() as session:
        session.run_before_each_page(NO_CANVAS)
        session.open_page()
        check(poll_until(10, lambda: session.script(
            "return document.getElementById('tilora-error') !== null;")), 'no error box')
        box = session.script(
            "var box = document.getElementById('tilora-error');"
            "return [box.open, box.querySelector('h1').textContent,"
            "        box.querySelector('p').textContent,"
            "        Array.from(box.querySelectorAll('button')).map(b => b.textContent)];")
        check(box == [True, 'Tilora::ERROR', 'Unable to open window.', ['OK']],
              'the error box is %s' % box)
        check(session.canvas_size() == (0, 0), 'a canvas is on the page')
        session.driver.find_element('css selector', '#tilora-error button').click()
        check(not session.script("return document.getElementById('tilora-error').open;"),
              'OK did not close the error box')
        check(session.storage_keys() == [], 'the failed start stored %s' % session.storage_keys())


run(lambda: (scenario_escape(), scenario_restored_page(), scenario_no_canvas()))
