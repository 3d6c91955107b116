// The page around the tutorial: shows the picture as large as the page allows (at a whole
// multiple of its pixels where one fills the room nearly as well, filtered to the room
// otherwise), puts the text about the tutorial beside it or under it, hands the canvases to the
// program with the keyboard's focus on the picture, runs the touch controls (help, sound, full
// screen, projector colours, text view, read aloud) and the page's full screen, keeps a pinch on
// the picture from the program, keeps the document's title on the screen's, shows the closing
// line when the program ends, and has the page's files kept for offline use.
'use strict';

// In place of the picture: the closing line, or what stopped the program. The controls that
// stand for the program's keys go with it (nothing would hear them any more).
function showEnded(line) {
  document.getElementById('stage').hidden = true;
  document.getElementById('help-button').hidden = true;
  document.getElementById('sound-button').hidden = true;
  document.getElementById('colours-button').hidden = true;
  document.getElementById('text-view-button').hidden = true;
  document.getElementById('text-view').hidden = true;
  document.getElementById('read-aloud-button').hidden = true;
  document.getElementById('tools').hidden = true;
  if (line) document.querySelector('#ended p').textContent = line;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}

// A new version of the page has been kept: a notice at the foot of the window, over the page,
// with a button that loads it and one that puts the notice away.
function showUpdateReady() {
  if (document.getElementById('update')) return;
  var notice = document.createElement('div');
  notice.id = 'update';
  notice.setAttribute('role', 'status');
  var text = document.createElement('p');
  text.textContent = 'A new version of this tutorial is ready.';
  var load = document.createElement('button');
  load.type = 'button';
  load.id = 'update-load';
  load.textContent = 'Load it';
  load.addEventListener('click', function() { location.reload(); });
  var later = document.createElement('button');
  later.type = 'button';
  later.textContent = 'Later';
  later.addEventListener('click', function() { notice.remove(); });
  notice.append(text, load, later);
  document.body.appendChild(notice);
}

// The colours to start in: ?colours=projector (or =standard) in the address, else the choice
// remembered from the last visit, else the standard ones.
function startColoursProjector() {
  var asked = new URLSearchParams(location.search).get('colours');
  if (asked === 'projector' || asked === 'standard') return asked === 'projector';
  try {
    return localStorage.getItem('thermo-colours') === 'projector';
  } catch (e) {
    return false;  // storage refused (a private window, or a page opened from disk)
  }
}

var Module = {
  projectorColours: startColoursProjector(),
  canvas: document.getElementById('screen'),
  pointerCanvas: document.getElementById('pointer'),
  onPresent: function() {},  // set below: the picture is drawn again from the canvas
  onEnded: function() { showEnded(); },
  onAbort: function() { showEnded('The tutorial stopped after an error.'); },
};

(function() {
  var app = document.getElementById('app');
  var bar = document.getElementById('bar');
  var stage = document.getElementById('stage');
  var ended = document.getElementById('ended');
  var about = document.getElementById('about');
  var picture = document.getElementById('picture');
  var note = document.getElementById('fullscreen-note');
  // The picture and the controls show only with the script running, which works them.
  picture.hidden = false;
  document.getElementById('controls').hidden = false;
  document.getElementById('tools').hidden = false;
  // The keyboard is the tutorial's from the start: keys reach it without a Tab first, and a
  // screen reader, finding the focus in the application, hands them over.
  picture.focus({preventScroll: true});

  // --- The picture's size and drawing --------------------------------------------------------

  var main = document.getElementById('main');
  var screen = document.getElementById('screen');
  var view = document.getElementById('view');
  var viewContext = view.getContext('2d', {alpha: false});
  // The picture at the next whole multiple above its shown size, for filtering down from.
  var enlarged = document.createElement('canvas');
  var enlargedContext = enlarged.getContext('2d', {alpha: false});
  var shown = {w: 640, h: 480, whole: true};  // in device pixels

  // The picture's size in device pixels for a room of w x h CSS pixels, as the program places
  // it in its window: a whole multiple of its pixels (every picture pixel the same square of
  // screen pixels, sharp) where that fills nearly as well, else the largest 4:3 area, filtered.
  // A multiple that makes the picture smaller than 640x480 of the page's own pixels is not
  // taken: on a phone or a laptop at 150 % one device pixel per picture pixel is a third or two
  // thirds of that, and the text unreadably small. Until the program runs the picture, blank,
  // just takes the largest 4:3 area.
  var programStarted = false;
  function pictureSize(w, h, ratio) {
    var dw = Math.min(Math.max(Math.floor(w * ratio), 1), 32767);
    var dh = Math.min(Math.max(Math.floor(h * ratio), 1), 32767);
    if (!programStarted) {
      return dw * 3 <= dh * 4 ? {w: dw, h: Math.max(Math.round(dw * 3 / 4), 1), whole: false}
                              : {w: Math.max(Math.round(dh * 4 / 3), 1), h: dh, whole: false};
    }
    var packed = Module._thermo_web_picture_size(dw, dh, Math.max(Math.ceil(ratio - 1e-9), 1));
    var size = {w: Math.floor(packed / 32768), h: packed % 32768};
    size.whole = size.w % 640 === 0 && size.h * 640 === size.w * 480;
    return size;
  }

  // Draws the program's 640x480 canvas into the view at its shown size: a whole multiple by
  // repeating pixels; any other size by repeating them up to the next whole multiple and
  // filtering that down (each screen pixel then mixes the at most 2x2 picture pixels it
  // covers), so that edges stay sharp and half-tone fills even.
  function drawPicture() {
    if (shown.whole) {
      viewContext.imageSmoothingEnabled = false;
      viewContext.drawImage(screen, 0, 0, shown.w, shown.h);
      return;
    }
    var multiple = Math.max(Math.ceil(shown.w / 640), 1);
    if (enlarged.width !== 640 * multiple) {
      enlarged.width = 640 * multiple;
      enlarged.height = 480 * multiple;
    }
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(screen, 0, 0, enlarged.width, enlarged.height);
    viewContext.imageSmoothingEnabled = true;
    viewContext.imageSmoothingQuality = 'low';  // linear
    viewContext.drawImage(enlarged, 0, 0, shown.w, shown.h);
  }
  Module.onPresent = drawPicture;

  // Whether the bar's controls take more than one row.
  function barWraps() {
    var row = 0;
    bar.querySelectorAll('button').forEach(function(button) {
      row = Math.max(row, button.offsetHeight);
    });
    return row > 0 && bar.offsetHeight > 1.5 * row;
  }

  function fitPicture() {
    bar.classList.remove('compact');
    if (barWraps()) bar.classList.add('compact');
    var height = Math.max(window.innerHeight - bar.offsetHeight, 120);
    var ratio = window.devicePixelRatio || 1;
    var full = !!(document.fullscreenElement || document.webkitFullscreenElement);
    var width = app.clientWidth;
    // The text goes beside the picture only where that leaves the picture as large.
    var aside = parseFloat(getComputedStyle(document.documentElement).fontSize) * 18;
    var size = pictureSize(width, height, ratio);
    var besideSize = pictureSize(width - aside, height, ratio);
    var beside = !full && besideSize.w >= size.w && besideSize.h >= size.h;
    main.classList.toggle('beside', beside);
    stage.style.height = height + 'px';
    ended.style.height = height + 'px';
    about.style.height = beside ? height + 'px' : '';
    var w = stage.clientWidth;
    size = pictureSize(w, height, ratio);
    var pw = size.w / ratio;
    var ph = size.h / ratio;
    // Placed on whole device pixels.
    var left = Math.max(Math.round((w - pw) / 2 * ratio) / ratio, 0);
    var top = Math.max(Math.round((height - ph) / 2 * ratio) / ratio, 0);
    // Under the picture, the text follows right after it.
    if (!beside && !full) {
      top = 0;
      stage.style.height = Math.ceil(ph) + 'px';
    }
    picture.style.width = pw + 'px';
    picture.style.height = ph + 'px';
    picture.style.left = left + 'px';
    picture.style.top = top + 'px';
    if (view.width !== size.w || view.height !== size.h || shown.whole !== size.whole) {
      view.width = size.w;
      view.height = size.h;
      shown = size;
      drawPicture();
    }
  }
  window.addEventListener('resize', fitPicture);
  // A change of zoom or of screen changes the device pixel ratio without always resizing.
  (function watchRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function() {
      fitPicture();
      watchRatio();
    };
    if (query.addEventListener) query.addEventListener('change', changed, {once: true});
  })();
  document.addEventListener('fullscreenchange', fitPicture);
  document.addEventListener('webkitfullscreenchange', fitPicture);
  fitPicture();
  Module.onRuntimeInitialized = function() {
    programStarted = true;
    fitPicture();
  };

  // --- Touches on the picture -------------------------------------------------------------------

  // Two fingers on the picture zoom the page (its touch-action leaves pinches to the browser),
  // so a finger's press is held back from the program until it is known to be no pinch's first
  // finger: it goes on when the finger lifts (a tap), or once it has stayed alone for a moment
  // (a held press); a second finger on the picture in that time makes it a pinch, and nothing
  // of the gesture reaches the program. The program's listeners sit on the window and this one
  // sees the events before them; the presses it lets go are sent again, marked as its own.
  var kTouchAloneMs = 150;
  // pointerId: {down: the press held back or null, timer, pinch: the finger is a pinch's}
  var touches = {};
  var resent = new WeakSet();
  function letGo(id) {
    var touch = touches[id];
    if (!touch || !touch.down) return;
    clearTimeout(touch.timer);
    var copy = new PointerEvent(touch.down.type, touch.down);
    var target = touch.down.target;
    touch.down = null;
    resent.add(copy);
    target.dispatchEvent(copy);
  }
  function touchOnPicture(e) {
    if (e.pointerType !== 'touch' || resent.has(e)) return;
    var id = e.pointerId;
    if (e.type === 'pointerdown') {
      if (!picture.contains(e.target)) return;
      var others = Object.keys(touches);
      // A finger already let go to the program stays its own until it lifts.
      others.forEach(function(other) {
        var touch = touches[other];
        if (!touch.down) return;
        clearTimeout(touch.timer);
        touch.down = null;
        touch.pinch = true;
      });
      var pinch = others.length > 0;
      touches[id] = {down: pinch ? null : e, pinch: pinch, timer: 0};
      if (!pinch) touches[id].timer = setTimeout(function() { letGo(id); }, kTouchAloneMs);
      e.stopImmediatePropagation();
      return;
    }
    var touch = touches[id];
    if (!touch) return;
    if (e.type === 'pointerup') letGo(id);
    if (e.type === 'pointerup' || e.type === 'pointercancel') {
      clearTimeout(touch.timer);
      delete touches[id];
    }
    if (touch.pinch || touch.down) e.stopImmediatePropagation();
  }
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
    window.addEventListener(type, touchOnPicture, true);
  });

  // --- Full screen ------------------------------------------------------------------------------

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }
  var canFullscreen = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  var fullscreenButton = document.getElementById('fullscreen-button');
  if (!canFullscreen) fullscreenButton.hidden = true;

  // Alt+Enter (from the program's key listener) and the button.
  Module.toggleFullscreen = function() {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (app.requestFullscreen) {
      app.requestFullscreen().catch(function() {});
    } else if (app.webkitRequestFullscreen) {
      app.webkitRequestFullscreen();
    }
  };

  var noteTimer = 0;
  function showNote(text) {
    note.textContent = text;
    note.hidden = false;
    clearTimeout(noteTimer);
    noteTimer = setTimeout(function() { note.hidden = true; }, 5000);
  }

  // In full screen Esc stays the program's where the browser lets the page lock it (the
  // browser then leaves full screen when Esc is held); elsewhere the first Esc leaves full
  // screen, and the note says so.
  function fullscreenChanged() {
    var keyboard = navigator.keyboard;
    if (!fullscreenElement()) {
      note.hidden = true;
      if (keyboard && keyboard.unlock) keyboard.unlock();
      return;
    }
    var leaveWithEsc = 'Full screen: Esc leaves it (press Esc again for the tutorial); ' +
                       'Alt+Enter or the Full screen button also leave it.';
    if (!keyboard || !keyboard.lock) {
      showNote(leaveWithEsc);
      return;
    }
    keyboard.lock(['Escape']).then(
        function() {
          showNote('Full screen: hold Esc, or press Alt+Enter or the Full screen button, ' +
                   'to leave it.');
        },
        function() { showNote(leaveWithEsc); });
  }
  document.addEventListener('fullscreenchange', fullscreenChanged);
  document.addEventListener('webkitfullscreenchange', fullscreenChanged);

  // --- The controls -----------------------------------------------------------------------------

  // A control gives the keyboard back to the program once it has acted, so that Enter and Space
  // reach the tutorial instead of pressing the control again: worked by pointer it lets go of
  // the focus, worked from the keyboard it hands the focus to the picture.
  function control(id, action) {
    var button = document.getElementById(id);
    button.addEventListener('click', function(e) {
      action();
      if (e.detail > 0) {
        button.blur();
      } else {
        picture.focus({preventScroll: true});
      }
    });
  }
  // The program's own keys: the help box opens (and, being open, closes) on F1.
  control('help-button', function() {
    if (Module.pressKey) Module.pressKey('F1', 0, 0);
  });
  control('sound-button', function() {
    if (Module.pressKey) Module.pressKey('KeyS', 115, 2);
  });
  control('fullscreen-button', function() { Module.toggleFullscreen(); });

  // The projector colours: the button, F2 (from the program's key listener), remembered.
  var coloursButton = document.getElementById('colours-button');
  function showColoursChoice() {
    coloursButton.setAttribute('aria-pressed', Module.projectorColours ? 'true' : 'false');
    // The page's own text (the text view) follows them too.
    document.documentElement.classList.toggle('projector', !!Module.projectorColours);
  }
  Module.toggleColours = function() {
    Module.projectorColours = !Module.projectorColours;
    try {
      localStorage.setItem('thermo-colours', Module.projectorColours ? 'projector' : 'standard');
    } catch (e) {
      // not remembered, but switched all the same
    }
    showColoursChoice();
    if (Module.setColours) Module.setColours(Module.projectorColours);
  };
  showColoursChoice();
  control('colours-button', function() { Module.toggleColours(); });
  // The text view (text_view.js): the screen as text beside or under the picture.
  control('text-view-button', function() {
    if (Module.toggleTextView) Module.toggleTextView();
  });

  // --- Read aloud, and the document's title --------------------------------------------------

  // Read aloud: what the live region says (the program's announcements) spoken through the
  // browser's speech synthesis as well, for students who use no screen reader. Off unless
  // ?speak=1 in the address or the choice remembered from the last visit; the newest words cut
  // off what is still being said.
  var readAloudButton = document.getElementById('read-aloud-button');
  var news = document.getElementById('screen-news');
  var synthesis = window.speechSynthesis;
  var readAloud = false;
  function startReadAloud() {
    var asked = new URLSearchParams(location.search).get('speak');
    if (asked === '1' || asked === '0') return asked === '1';
    try {
      return localStorage.getItem('thermo-speak') === 'on';
    } catch (e) {
      return false;
    }
  }
  function speak(text) {
    synthesis.cancel();
    if (text) synthesis.speak(new SpeechSynthesisUtterance(text));
  }
  if (!synthesis || !window.SpeechSynthesisUtterance || !news) {
    readAloudButton.hidden = true;
  } else {
    readAloud = startReadAloud();
    readAloudButton.setAttribute('aria-pressed', readAloud ? 'true' : 'false');
    control('read-aloud-button', function() {
      readAloud = !readAloud;
      try {
        localStorage.setItem('thermo-speak', readAloud ? 'on' : 'off');
      } catch (e) {
        // not remembered, but switched all the same
      }
      readAloudButton.setAttribute('aria-pressed', readAloud ? 'true' : 'false');
      if (!readAloud) synthesis.cancel();
    });
    // Each announcement, as the region gets it (a repeat ends with a no-break space there).
    new MutationObserver(function() {
      if (readAloud) speak(news.textContent.replace(/\u00a0+$/, '').trim());
    }).observe(news, {childList: true, characterData: true, subtree: true});
  }

  // The document's title follows the screen's ("Thermodynamics - GASES"), as the window's does,
  // so the browser's tabs and a screen reader say where the student is; the page's own title
  // where the screen has none of its own (the main menu's is the tutorial's name).
  var copy = document.getElementById('screen-copy');
  var pageTitle = document.title;
  if (copy) {
    new MutationObserver(function() {
      var heading = copy.querySelector('h2');
      var title = heading ? heading.textContent.replace(/\s+/g, ' ').trim() : '';
      var wanted = !title || title.toLowerCase() === 'thermodynamics' ?
          pageTitle : 'Thermodynamics - ' + title;
      if (document.title !== wanted) document.title = wanted;
    }).observe(copy, {childList: true, characterData: true, subtree: true});
  }

  // --- Data, picture and link -----------------------------------------------------------------

  // The Maxwell run's keys: averaged histograms (A) and the theory curve (T).
  control('average-button', function() {
    if (Module.pressKey) Module.pressKey('KeyA', 97, 0);
  });
  control('theory-button', function() {
    if (Module.pressKey) Module.pressKey('KeyT', 116, 0);
  });

  function download(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
  }
  // The files are named for the screen they come from: thermo-5.4.2.csv, thermo-main.png.
  function fileName(extension) {
    return 'thermo-' + (Module.screenPath || 'main') + '.' + extension;
  }
  // The program hands the CSV text of the screen's data here (thermo_web_download_data).
  Module.saveText = function(text) {
    if (!text) {
      showNote('No data yet: the Maxwell experiment and the van der Waals explorer have data.');
      return;
    }
    download(new Blob([text], {type: 'text/csv'}), fileName('csv'));
  };
  control('data-button', function() {
    if (Module._thermo_web_download_data) Module._thermo_web_download_data();
  });
  control('picture-button', function() {
    // The program's own canvas: 640x480 in the colours as shown.
    screen.toBlob(function(blob) {
      if (blob) download(blob, fileName('png'));
    }, 'image/png');
  });

  // The address of the screen in view: this page with ?open= its line numbers (kept up to date by
  // the program in Module.screenPath), the other settings of the address kept.
  function screenLink() {
    var params = new URLSearchParams(location.search);
    params.delete('mass');
    if (Module.screenPath) {
      params.set('open', Module.screenPath);
    } else {
      params.delete('open');
    }
    var query = params.toString().replace(/%2E/gi, '.');
    return location.origin + location.pathname + (query ? '?' + query : '');
  }
  control('link-button', function() {
    var link = screenLink();
    var shown = function() { showNote('Link to this screen: ' + link); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(function() {
        showNote('Link copied: ' + link);
      }, shown);
    } else {
      shown();
    }
  });
  // A link to no screen (?open=) starts at the main menu, and this says why.
  Module.openRefused = function(reason) {
    showNote('The link names no screen (' + reason + '), so the tutorial starts at its main menu.');
  };

  document.getElementById('again').addEventListener('click', function() {
    location.reload();
  });

  // --- Offline ----------------------------------------------------------------------------------

  // Served over the web, the page's files are kept by a service worker, so that the page works
  // without the network after its first load. Opened from a folder on disk it needs none (and
  // browsers allow none there). A page served from kept files is the version kept; the browser
  // meanwhile looks for a new one, and once that one's worker has kept its files and taken
  // over, the page says so with a button that loads it (loading it at once would end the
  // lesson under the student's hands).
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    var servedFromKept = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (servedFromKept) showUpdateReady();
    });
    navigator.serviceWorker.register('service-worker.js').catch(function() {});
  }
})();
