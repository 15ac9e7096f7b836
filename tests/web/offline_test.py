#!/usr/bin/env python3
"""The site as an app: the browser finds nothing against installing it, its manifest names it
with the Linux package's launcher icons of 192 pixels and more and a background colour, and its
service worker keeps every file of the site after one visit, so that the game plays without a
network and without the browser's cache, at the size the player left it. With a network a page
is always the site as the server has it: a new version whose files the server does not all have
leaves the kept site as it was; a whole new version replaces it, even from a server that claims
the browser's outdated copy of a file unchanged. The page's storage holds only the game's
preferences throughout."""

import json
import os
import re
import subprocess

from page_driver import PREFS_KEY, SIZE_STEPS, Session, check, poll_until, prefs_bytes, run

SOURCE = os.path.join(os.path.dirname(__file__), '..', '..')
WORKER = 'service-worker.js'

# Resolves once the page has an active service worker, which has kept the site when it is active.
WAIT_FOR_WORKER = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.ready.then(function() { done(true); });
"""
# Has the browser look for a new service worker, and waits until the newest one is active
# ('activated') or has been refused ('refused').
SETTLE_WORKER = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(function(registration) {
  return registration.update().then(function() {
    var worker = registration.installing || registration.waiting || registration.active;
    var settle = function() {
      if (worker.state === 'activated') done('activated');
      if (worker.state === 'redundant') done('refused');
    };
    worker.addEventListener('statechange', settle);
    settle();
  });
}).catch(function(error) { done('failed: ' + error); });
"""
# What the service worker keeps: the number of its caches, and of the one, the names of its
# files and the text of its index.html.
KEPT_SITE = """
var done = arguments[arguments.length - 1];
var site = location.origin + '/';
caches.keys().then(function(names) {
  names = names.filter(function(name) { return name.startsWith('tilora-site '); });
  if (names.length !== 1) return done({caches: names.length, names: names});
  return caches.open(names[0]).then(function(cache) {
    return cache.keys().then(function(requests) {
      return cache.match('index.html').then(function(index) { return index.text(); })
        .then(function(index) {
          done({caches: 1, index: index,
                files: requests.map(function(r) { return r.url.substring(site.length); })});
        });
    });
  });
}).catch(function(error) { done({error: String(error)}); });
"""


def site_files(session):
    names = []
    for folder, _, files in os.walk(session.site):
        for name in files:
            names.append(os.path.relpath(os.path.join(folder, name), session.site))
    return sorted(name for name in names if name != WORKER)


def read_site_file(session, name):
    with open(os.path.join(session.site, name), 'rb') as file:
        return file.read()


def write_index(session, version):
    """The built site's index.html, marked as the version."""
    with open(os.path.join(os.environ['SITE'], 'index.html'), 'rb') as file:
        page = file.read()
    with open(os.path.join(session.site, 'index.html'), 'wb') as file:
        file.write(page.replace(b'<head>', b'<head>\n<meta name="tilora-test-version" '
                                           b'content="%s">' % version.encode(), 1))


def write_worker(session):
    """The service worker of the site's files as they are now, as the build writes it."""
    subprocess.run([os.environ['CMAKE'], '-DSITE=' + session.site,
                    '-DTEMPLATE=' + os.path.join(SOURCE, 'platform', 'web', 'service_worker.js'),
                    '-P', os.path.join(SOURCE, 'platform', 'web', 'site_worker.cmake')],
                   check=True)


def check_app(session):
    errors = session.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})
    check(errors['installabilityErrors'] == [], 'the browser reports %s' % errors)
    manifest = json.loads(session.driver.execute_cdp_cmd('Page.getAppManifest', {})['data'])
    check(manifest['name'] == 'Tilora', 'the manifest names the app %r' % manifest['name'])
    check(manifest.get('background_color'), 'the manifest has no background colour')
    large = 0
    for icon in manifest['icons']:
        with open(os.path.join(SOURCE, 'platform', 'linux', 'icons', icon['src']), 'rb') as file:
            check(read_site_file(session, icon['src']) == file.read(),
                  'the icon %s is not the launcher icon' % icon['src'])
        sizes = icon['sizes'].split()
        large += sizes == ['any'] or all(int(size.split('x')[0]) >= 192 for size in sizes)
    check(large == len(manifest['icons']) and large > 0,
          'the manifest has icons smaller than 192 pixels: %s' % manifest['icons'])


def version_of(page):
    """The version an index.html is marked as; None for the built one."""
    found = re.search(r'name="tilora-test-version" content="([^"]*)"', page)
    return found and found.group(1)


def kept_version(session):
    """The version of the one kept site; None also while there is none or more than one."""
    kept = session.driver.execute_async_script(KEPT_SITE)
    return version_of(kept['index']) if kept.get('caches') == 1 else None


def check_kept(session, version):
    kept = session.driver.execute_async_script(KEPT_SITE)
    check(kept.get('caches') == 1, 'the service worker keeps %s' % kept)
    check(sorted(kept['files']) == site_files(session),
          'the service worker keeps %s of the site %s' % (kept['files'], site_files(session)))
    check(version_of(kept['index']) == version,
          'the kept site is version %s, not %s' % (version_of(kept['index']), version))


def visit(session, size_mode, version):
    """A new visit that plays at that size, on the site of that version."""
    session.open_page()
    session.wait_for_board(size_mode)
    shown = version_of(session.script('return document.documentElement.outerHTML;'))
    check(shown == version, 'the page is version %s, not %s' % (shown, version))


def scenario():
    with Session() as session:
        session.open_page()
        session.wait_for_board(1)
        check(session.driver.execute_async_script(WAIT_FOR_WORKER),
              'the page has no service worker')
        check_app(session)
        check_kept(session, None)
        button, full = SIZE_STEPS[1]
        session.click(*button)
        session.wait_for_canvas(full)

        # Without a network: the kept site, at the size of the last visit, and it plays.
        session.set_network(False)
        visit(session, full, None)
        check(session.script('return navigator.serviceWorker.controller !== null;'),
              'the offline page did not come from the service worker')
        button, quarter = SIZE_STEPS[full]
        session.click(*button)
        session.wait_for_board(quarter)

        # A new worker whose index.html the server does not have: the page is the server's,
        # the kept site stays.
        write_index(session, 'B')
        write_worker(session)
        write_index(session, 'C')
        session.set_network(True)
        visit(session, quarter, 'C')
        check(session.driver.execute_async_script(SETTLE_WORKER) == 'refused',
              'a worker of files the server does not have was not refused')
        check_kept(session, None)

        # The new version whole replaces the kept one at the next visit with a network.
        write_worker(session)
        visit(session, quarter, 'C')
        check(poll_until(20, lambda: kept_version(session) == 'C'), 'the new version was not kept')
        check_kept(session, 'C')

        # A server that says the browser's copy of index.html is still the file, where it is
        # not: the new version is kept all the same, with the server's own file.
        write_index(session, 'D')
        write_worker(session)
        session.server.claimed_unchanged = {'/index.html'}
        check(session.driver.execute_async_script(SETTLE_WORKER) == 'activated',
              'the new version was not kept from a server that claims it unchanged')
        session.server.claimed_unchanged = set()
        check_kept(session, 'D')

        session.set_network(False)
        visit(session, quarter, 'D')

        check(session.storage_keys() == [PREFS_KEY] and session.stored() == prefs_bytes(quarter),
              'the page storage holds %s' % session.storage_keys())


run(scenario)
