// The page's side of the web backend (platform/web/web_page.h), linked as an emscripten library.
// The canvas element is the game's window; the page's input is gathered here and taken by the
// backend when the game wakes from its wait.
mergeInto(LibraryManager.library, {
  $TiloraPage: {
    canvas: null,
    context: null,
    inputs: [],
    wakeUp: null,
    wakeTimer: 0,
    buttons: 0,
    pointerId: null,
    listeners: [],
    endedByLeaving: false,
    siteKept: false,

    // Wakes the sleeping game, which takes the input and runs until it waits again before this
    // returns: a save on the page's way out is done when the handler ends.
    wake: function() {
      var wakeUp = TiloraPage.wakeUp;
      if (wakeUp === null) return;
      TiloraPage.wakeUp = null;
      clearTimeout(TiloraPage.wakeTimer);
      wakeUp();
    },
    queue: function(input) {
      TiloraPage.inputs.push(input);
      TiloraPage.wake();
    },
    // A position of the page in canvas pixels, whatever the page's zoom and scroll.
    canvasPoint: function(event) {
      var canvas = TiloraPage.canvas;
      var box = canvas.getBoundingClientRect();
      return {
        x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
        y: Math.floor((event.clientY - box.top) * canvas.height / box.height)
      };
    },
    // A pointer event changes the one button it names (none for a plain move): a second
    // button pressed or released comes as a move naming it. The bits of the held set are left 1,
    // right 2, middle 4, the backend's buttons 0, 1 and 2. A button pressed beside the canvas and
    // held onto it is no press, as a window sees no press that went to another.
    pointerButtons: [0, 2, 1],
    takePointer: function(event) {
      var button = TiloraPage.pointerButtons[event.button];
      if (button === undefined) return;
      var bit = 1 << button;
      var held = event.buttons & bit;
      if (held === (TiloraPage.buttons & bit)) return;
      var point = TiloraPage.canvasPoint(event);
      TiloraPage.buttons ^= bit;
      TiloraPage.queue({kind: held ? 1 : 2, button: button, x: point.x, y: point.y, key: 0});
    },
    // The press gives the canvas the focus, which the page would not now that its default is
    // prevented.
    pressPointer: function(event) {
      TiloraPage.pointerId = event.pointerId;
      event.preventDefault();
      TiloraPage.focusCanvas();
      TiloraPage.takePointer(event);
    },
    // The grab is lost as a window's capture is on the desktop: the press ends with no click.
    // A cancelled pointer holds no buttons any more and sends no release; a pointer that lost
    // the capture holds its buttons until a release, which is then no click. The capture let go
    // of after the release is no loss.
    loseGrab: function() {
      TiloraPage.queue({kind: 5, button: TiloraPage.buttons, x: 0, y: 0, key: 0});
    },
    cancelPointer: function(event) {
      if (event.pointerId !== TiloraPage.pointerId) return;
      TiloraPage.buttons = 0;
      TiloraPage.loseGrab();
    },
    loseCapture: function(event) {
      if (event.pointerId === TiloraPage.pointerId && TiloraPage.buttons !== 0) {
        TiloraPage.loseGrab();
      }
    },
    // F2 and Escape, the game's keys, are taken before the browser acts on them. Tab and
    // Shift+Tab move the focus among the window's tab stops, of which the canvas is the only one:
    // the focus stays on it, and the browser moves it nowhere.
    keyCodes: {F2: 113, Escape: 27, Tab: 9},
    takeKey: function(event) {
      var code = TiloraPage.keyCodes[event.key];
      if (code === undefined) return;
      var modifiers = (event.shiftKey ? 1 << 16 : 0) | (event.ctrlKey ? 1 << 17 : 0) |
                      (event.altKey ? 1 << 18 : 0);
      var focusKey = event.key === 'Tab' && (modifiers & ~(1 << 16)) === 0;
      if (modifiers === 0 || focusKey) event.preventDefault();
      if (focusKey) TiloraPage.focusCanvas();
      TiloraPage.queue({kind: 3, button: 0, x: 0, y: 0, key: code | modifiers});
    },
    focusCanvas: function() {
      TiloraPage.canvas.focus({preventScroll: true});
    },
    // Where a CSS pixel is a whole number of device pixels, each canvas pixel is drawn as a block
    // of device pixels of its own colour rather than smoothed into its neighbours; a fractional
    // ratio has no such blocks, and there the browser's smoothing stays. The ratio changes with
    // the page's zoom and with the screen the window goes to.
    followPixelRatio: function() {
      var canvas = TiloraPage.canvas;
      if (canvas === null) return;
      var ratio = window.devicePixelRatio;
      canvas.style.imageRendering = Number.isInteger(ratio) ? 'pixelated' : '';
      matchMedia('(resolution: ' + ratio + 'dppx)')
        .addEventListener('change', TiloraPage.followPixelRatio, {once: true});
    },
    // Once the opening is over, the page links its manifest, which makes the site an app the
    // browser can install, and has its service worker keep the site's files for play without a
    // network: nothing they fetch competes with the start, and the files the start fetched are
    // then in the browser's cache. Where the page can have no worker (an address that is not
    // secure, a sandboxed frame) it plays as before.
    keepSite: function() {
      if (TiloraPage.siteKept) return;
      TiloraPage.siteKept = true;
      var manifest = document.createElement('link');
      manifest.rel = 'manifest';
      manifest.href = 'tilora.webmanifest';
      document.head.appendChild(manifest);
      try {
        navigator.serviceWorker.register('service-worker.js').catch(function() {});
      } catch (error) {
      }
    },
    leavePage: function() {
      TiloraPage.endedByLeaving = true;
      TiloraPage.queue({kind: 4, button: 0, x: 0, y: 0, key: 0});
    },
    // Leaving the page ends the game, which saves; the browser may still keep the page and show
    // it again when the player comes back. The player did not end that game, so it starts anew,
    // at the size just saved, as on a new visit. A game the player ended before leaving shows
    // its "ended" line again, whose link starts it.
    startAnewWhenRestored: function(event) {
      if (event.persisted && TiloraPage.endedByLeaving) location.reload();
    },
    listen: function(target, name, handler) {
      target.addEventListener(name, handler);
      TiloraPage.listeners.push([target, name, handler]);
    },
    listenToPage: function(canvas) {
      TiloraPage.listen(canvas, 'pointerdown', TiloraPage.pressPointer);
      TiloraPage.listen(canvas, 'pointermove', TiloraPage.takePointer);
      TiloraPage.listen(canvas, 'pointerup', TiloraPage.takePointer);
      TiloraPage.listen(canvas, 'pointercancel', TiloraPage.cancelPointer);
      TiloraPage.listen(canvas, 'lostpointercapture', TiloraPage.loseCapture);
      TiloraPage.listen(canvas, 'contextmenu', function(event) { event.preventDefault(); });
      TiloraPage.listen(window, 'keydown', TiloraPage.takeKey);
      TiloraPage.listen(window, 'pagehide', TiloraPage.leavePage);
    },
    stopListening: function() {
      TiloraPage.listeners.forEach(function(entry) {
        entry[0].removeEventListener(entry[1], entry[2]);
      });
      TiloraPage.listeners = [];
    },
    // The icon as a data address: the page's first object address costs the browser a few
    // milliseconds of start-up, before the splash, that a short text does not. The bytes become
    // text as the page's storage keeps them (persist/storage_web.js, run before the program).
    setIcon: function(icon, iconLength) {
      var text = TiloraStorage.bytesToText(HEAPU8.subarray(icon, icon + iconLength));
      var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
      link.rel = 'icon';
      link.type = 'image/png';
      link.href = 'data:image/png;base64,' + btoa(text);
      document.head.appendChild(link);
    }
  },

  TiloraPageViewWidth__deps: ['$TiloraPage'],
  TiloraPageViewWidth: function() {
    return document.documentElement.clientWidth;
  },
  TiloraPageViewHeight: function() {
    return document.documentElement.clientHeight;
  },

  TiloraPageOpenWindow__deps: ['$TiloraPage'],
  TiloraPageOpenWindow: function(width, height, x, y, title, icon, iconLength) {
    var canvas = document.createElement('canvas');
    var context = canvas.getContext('2d');
    if (!context) return 0;
    canvas.id = 'tilora-canvas';
    canvas.width = width;
    canvas.height = height;
    canvas.style.cssText = 'position:absolute;visibility:hidden;touch-action:none;outline:none;' +
                           'left:' + (x + window.scrollX) + 'px;' +
                           'top:' + (y + window.scrollY) + 'px;' +
                           'width:' + width + 'px;height:' + height + 'px';
    // The window's one tab stop, named for screen readers by the window title.
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', UTF8ToString(title));
    document.body.appendChild(canvas);
    TiloraPage.canvas = canvas;
    TiloraPage.context = context;
    TiloraPage.inputs = [];
    TiloraPage.buttons = 0;
    TiloraPage.followPixelRatio();
    document.title = UTF8ToString(title);
    if (iconLength > 0) TiloraPage.setIcon(icon, iconLength);
    TiloraPage.listenToPage(canvas);
    window.addEventListener('pageshow', TiloraPage.startAnewWhenRestored);
    return 1;
  },

  TiloraPageShowWindow__deps: ['$TiloraPage'],
  TiloraPageShowWindow: function() {
    TiloraPage.canvas.style.visibility = 'visible';
    TiloraPage.focusCanvas();
  },

  // A new size empties the canvas; the shell puts the whole picture up before the page is next
  // painted.
  TiloraPageResizeWindow__deps: ['$TiloraPage'],
  TiloraPageResizeWindow: function(width, height) {
    var canvas = TiloraPage.canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  },

  TiloraPagePutArea__deps: ['$TiloraPage'],
  TiloraPagePutArea: function(rgba, width, height, left, top, right, bottom) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    TiloraPage.context.putImageData(new ImageData(pixels, width, height), 0, 0, left, top,
                                    right - left, bottom - top);
  },

  TiloraPageTakeInput__deps: ['$TiloraPage'],
  TiloraPageTakeInput: function(record) {
    var input = TiloraPage.inputs.shift();
    if (input === undefined) return 0;
    HEAP32.set([input.kind, input.button, input.x, input.y, input.key], record >> 2);
    return 1;
  },

  TiloraPageCapturePointer__deps: ['$TiloraPage'],
  TiloraPageCapturePointer: function() {
    try {
      TiloraPage.canvas.setPointerCapture(TiloraPage.pointerId);
      return 1;
    } catch (error) {
      return 0;
    }
  },

  TiloraPageReleasePointer__deps: ['$TiloraPage'],
  TiloraPageReleasePointer: function() {
    var canvas = TiloraPage.canvas;
    if (canvas !== null && canvas.hasPointerCapture(TiloraPage.pointerId)) {
      canvas.releasePointerCapture(TiloraPage.pointerId);
    }
  },

  // The next animation frame comes before the page paints, the task it starts after; a page
  // that is not shown paints nothing and has no frames, and its timers are what goes on. Input
  // wakes the game early, so that a page left meanwhile still ends the game and saves.
  TiloraPageLetPaint__deps: ['$TiloraPage', '$Asyncify'],
  TiloraPageLetPaint: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      var wakeOnce = function() {
        if (woken) return;
        woken = true;
        if (TiloraPage.wakeUp === wakeOnce) TiloraPage.wakeUp = null;
        wakeUp();
      };
      TiloraPage.wakeUp = wakeOnce;
      requestAnimationFrame(function() { setTimeout(wakeOnce, 0); });
      setTimeout(wakeOnce, 100);
    });
  },

  TiloraPageWaitForInput__deps: ['$TiloraPage', '$Asyncify'],
  // The first wait without a time limit comes when the opening's timer has stopped.
  TiloraPageWaitForInput: function(timeoutMs) {
    if (timeoutMs < 0) TiloraPage.keepSite();
    return Asyncify.handleSleep(function(wakeUp) {
      TiloraPage.wakeUp = wakeUp;
      if (timeoutMs >= 0) TiloraPage.wakeTimer = setTimeout(TiloraPage.wake, timeoutMs);
    });
  },

  TiloraPageShowErrorBox__deps: ['$TiloraPage'],
  TiloraPageShowErrorBox: function(title, text) {
    var box = document.createElement('dialog');
    box.id = 'tilora-error';
    var heading = document.createElement('h1');
    heading.textContent = UTF8ToString(title);
    var message = document.createElement('p');
    message.textContent = UTF8ToString(text);
    var form = document.createElement('form');
    form.method = 'dialog';
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    form.appendChild(ok);
    box.append(heading, message, form);
    document.body.appendChild(box);
    box.showModal();
  },

  TiloraPageCloseWindow__deps: ['$TiloraPage'],
  TiloraPageCloseWindow: function() {
    TiloraPage.stopListening();
    TiloraPage.canvas.remove();
    TiloraPage.canvas = null;
    TiloraPage.context = null;
    var ended = document.createElement('p');
    ended.id = 'tilora-ended';
    ended.append('Tilora has ended. ');
    var again = document.createElement('a');
    again.href = location.href;
    again.textContent = 'Start it again';
    ended.appendChild(again);
    document.body.appendChild(ended);
  }
});
