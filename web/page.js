// The page around the tutorial: shows the picture at the largest whole multiple of its pixels
// that fits (fitted when none of at least the page's own size does), hands the canvases to the
// program, runs the touch controls (help, sound, full screen, projector colours) and the
// page's full screen, and shows the closing line when the program ends.
'use strict';

// In place of the picture: the closing line, or what stopped the program. The controls that
// stand for the program's keys go with it (nothing would hear them any more).
function showEnded(line) {
  document.getElementById('stage').hidden = true;
  document.getElementById('help-button').hidden = true;
  document.getElementById('sound-button').hidden = true;
  document.getElementById('colours-button').hidden = true;
  if (line) document.querySelector('#ended p').textContent = line;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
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

  // --- The picture's size ---------------------------------------------------------------------

  // Whole multiples are counted in device pixels, so every picture pixel covers the same square
  // of screen pixels (half-tone fills stay even) on high-density screens too. A multiple that
  // makes the picture smaller than 640x480 of the page's own pixels is not taken: on a phone or
  // a laptop at 150 % one device pixel per picture pixel is a third or two thirds of that, and
  // the text unreadably small, so there the picture is fitted instead.
  function fitPicture() {
    var height = Math.max(window.innerHeight - bar.offsetHeight, 120);
    // Beside the picture (wide screens) the text scrolls on its own; under it, with the page.
    var beside = getComputedStyle(about).overflowY === 'auto';
    stage.style.height = height + 'px';
    ended.style.height = height + 'px';
    about.style.height = beside ? height + 'px' : '';
    var ratio = window.devicePixelRatio || 1;
    var w = stage.clientWidth;
    var h = height;
    var multiple = Math.floor(Math.min(Math.floor(w * ratio) / 640, Math.floor(h * ratio) / 480));
    var pw, ph;
    if (multiple >= 1 && multiple >= ratio) {
      pw = 640 * multiple / ratio;
      ph = 480 * multiple / ratio;
    } else {
      var scale = Math.min(w / 640, h / 480);
      pw = 640 * scale;
      ph = 480 * scale;
    }
    // Placed on whole device pixels.
    var left = Math.max(Math.round((w - pw) / 2 * ratio) / ratio, 0);
    var top = Math.max(Math.round((h - ph) / 2 * ratio) / ratio, 0);
    // Under the picture, the text follows right after it.
    if (!beside && !document.fullscreenElement && !document.webkitFullscreenElement) {
      top = 0;
      stage.style.height = Math.ceil(ph) + 'px';
    }
    picture.style.width = Math.max(pw, 1) + 'px';
    picture.style.height = Math.max(ph, 1) + 'px';
    picture.style.left = left + 'px';
    picture.style.top = top + 'px';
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

  document.getElementById('again').addEventListener('click', function() {
    location.reload();
  });
})();
