// The page's side of the web backend (platform/web/web_page.h), linked as an emscripten library.
// The canvas element is the game's window. The page's events go to the backend as the browser
// gives them (platform/web/page_input.h), which decides what they are to the game; the page wakes
// the game when there is input for it.
mergeInto(LibraryManager.library, {
  $TiloraPage__deps: ['TiloraTakePagePointer', 'TiloraTakePageKey', 'TiloraTakePageGrabLoss',
                      'TiloraTakePageLeaving', 'TiloraHasPageInput'],
  $TiloraPage: {
    canvas: null,
    context: null,
    wakeUp: null,
    wakeTimer: 0,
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
    // A pointer move that changes no button, or a key the game has no use for, wakes nothing.
    wakeForInput: function() {
      if (_TiloraHasPageInput()) TiloraPage.wake();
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
    // A second button pressed or released comes as a move naming it.
    takePointer: function(event) {
      var point = TiloraPage.canvasPoint(event);
      _TiloraTakePagePointer(event.button, event.buttons, point.x, point.y);
      TiloraPage.wakeForInput();
    },
    // The press gives the canvas the focus, which the page would not now that its default is
    // prevented.
    pressPointer: function(event) {
      TiloraPage.pointerId = event.pointerId;
      event.preventDefault();
      TiloraPage.focusCanvas();
      TiloraPage.takePointer(event);
    },
    // The grab is lost as a window's capture is on the desktop, when the pointer of the press is
    // cancelled or loses the capture: the press ends with no click. The capture let go of at the
    // release comes after the release has ended the grab.
    loseGrab: function(event) {
      if (event.pointerId !== TiloraPage.pointerId) return;
      _TiloraTakePageGrabLoss();
      TiloraPage.wakeForInput();
    },
    // The keys the game takes are taken before the browser acts on them.
    takeKey: function(event) {
      var stack = stackSave();
      var taken = _TiloraTakePageKey(allocateUTF8OnStack(event.key), event.shiftKey,
                                     event.ctrlKey, event.altKey);
      stackRestore(stack);
      if (taken) event.preventDefault();
      TiloraPage.wakeForInput();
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
      _TiloraTakePageLeaving();
      TiloraPage.wakeForInput();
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
      TiloraPage.listen(canvas, 'pointercancel', TiloraPage.loseGrab);
      TiloraPage.listen(canvas, 'lostpointercapture', TiloraPage.loseGrab);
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

  TiloraPageFocusCanvas__deps: ['$TiloraPage'],
  TiloraPageFocusCanvas: function() {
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
