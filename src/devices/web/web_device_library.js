// The browser side of the web device (web_device.h): the canvas, the page's key and mouse
// listeners, the yields to the browser and the speaker. The page hands over its elements as
// Module.canvas (the 640x480 picture, laid out where the picture shows), Module.pointerCanvas
// (the same size, laid over it), Module.onPresent() (called after each new picture),
// Module.onEnded(exitCode), Module.toggleFullscreen(), Module.toggleColours() and
// Module.projectorColours (the colours to start in), and may give Module.onDescription(lines)
// (the screen's description whenever a changed one is shown) and Module.onAnnounce(text, atMs)
// (what the program says after an input, for the live region); this side gives the page
// Module.pressKey(code, typed, modifiers) for its on-screen controls and
// Module.setColours(projector), and follows the browser's prefers-reduced-motion.

mergeInto(LibraryManager.library, {
  $thermoWeb: {
    open: false,
    context: null,       // the picture canvas's 2D context
    pointer: null,       // the pointer canvas's 2D context
    arrow: null,         // a small canvas holding the pointer arrow
    keyCodePtr: 0,       // where KeyboardEvent.code is written for the device to read
    keyCodeSize: 0,
    wakeOnInput: null,   // set while ReadKey waits: called once an input event has arrived
    audio: null,         // {context, oscillator, gain, offset, lastTime} once sound has started
    peak: 0.2,           // the square wave's amplitude
    rampSeconds: 0.0003, // time constant of the amplitude's rise and fall (about 1 ms in all)
    // The audio clock plays the program's time line this far behind: more than the time line
    // can be behind the clock (a frame) plus the audio clock's own steps.
    latencySeconds: 0.04,
    listeners: [],
    touching: false,     // the last pointer event came from a touch
    yields: 0,           // times the program handed control to the browser (for measuring)

    inputArrived: function() {
      var wake = thermoWeb.wakeOnInput;
      thermoWeb.wakeOnInput = null;
      if (wake) wake();
    },

    // Browsers start sound only from a key press, a click or the end of a tap (a touch's
    // pointerdown does not count, and sound made then would only be held back).
    startAudio: function(e) {
      if (e && e.type === 'pointerdown' && e.pointerType !== 'mouse') return;
      if (thermoWeb.audio) {
        if (thermoWeb.audio.context.state === 'suspended') thermoWeb.audio.context.resume();
        return;
      }
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        var context = new AudioContextType();
        var oscillator = context.createOscillator();
        oscillator.type = 'square';
        var gain = context.createGain();
        gain.gain.value = 0;
        oscillator.connect(gain);
        gain.connect(context.destination);
        oscillator.start();
        thermoWeb.audio = {context: context, oscillator: oscillator, gain: gain, offset: null,
                           lastTime: 0};
      } catch (e) {
        thermoWeb.audio = null;  // no sound here; the program runs silently
      }
    },

    // Mouse, pen and touch alike, as pointer events. The drawn arrow shows only while the input
    // comes from a pointer that hovers; a finger needs none.
    pointerEvent: function(e) {
      if (!thermoWeb.open) return;
      var touch = e.pointerType === 'touch';
      if (touch !== thermoWeb.touching) {
        thermoWeb.touching = touch;
        Module['pointerCanvas'].style.visibility = touch ? 'hidden' : '';
      }
      var buttons = e.type === 'pointercancel' ? 0 : e.buttons & 3;
      // The program's mouse model decides which presses count; it is given the browser's click
      // count where there is one (0 otherwise, and it counts for itself).
      var clicks = e.type === 'pointerdown' && e.detail > 0 ? e.detail : 0;
      var rect = Module['canvas'].getBoundingClientRect();
      // In sixteenths of a CSS pixel, so a canvas of fractional size still maps exactly.
      _thermo_web_mouse(Math.floor((e.clientX - rect.left) * 16),
                        Math.floor((e.clientY - rect.top) * 16),
                        Math.round(rect.width * 16), Math.round(rect.height * 16),
                        buttons, clicks);
      thermoWeb.inputArrived();
    },

    // Hands a key press to the program; returns what it meant (0: not the program's).
    deliverKey: function(code, typed, modifiers) {
      var n = Math.min(code.length, thermoWeb.keyCodeSize - 1);
      for (var i = 0; i < n; ++i) HEAPU8[thermoWeb.keyCodePtr + i] = code.charCodeAt(i) & 127;
      HEAPU8[thermoWeb.keyCodePtr + n] = 0;
      var meaning = _thermo_web_key(typed, modifiers);
      thermoWeb.inputArrived();
      return meaning;
    },

    keyDown: function(e) {
      thermoWeb.startAudio();
      if (!thermoWeb.open || e.isComposing) return;
      var code = e.code || '';
      // Enter and Space on one of the page's own controls (reached with Tab) work that control.
      var target = e.target;
      if ((code === 'Enter' || code === 'NumpadEnter' || code === 'Space') && target &&
          target.closest && target.closest('button, a, input, select, textarea')) {
        return;
      }
      var typed = e.key && e.key.length === 1 ? e.key.charCodeAt(0) : 0;
      // 16: the keyboard's auto-repeat of a held key, which counts only on the screen that saw
      // the press.
      var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) |
                      (e.metaKey ? 8 : 0) | (e.repeat ? 16 : 0);
      var meaning = thermoWeb.deliverKey(code, typed, modifiers);
      if (meaning !== 0) e.preventDefault();
      if (meaning === 2 && !e.repeat && Module['toggleFullscreen']) Module['toggleFullscreen']();
      if (meaning === 3 && !e.repeat && Module['toggleColours']) Module['toggleColours']();
    },

    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      thermoWeb.listeners.push([target, type, handler, options]);
    },
  },

  thermo_web_open__deps: ['$thermoWeb'],
  thermo_web_open: function(arrowPtr, arrowW, arrowH, keyCodePtr, keyCodeSize) {
    var canvas = Module['canvas'];
    var pointerCanvas = Module['pointerCanvas'];
    if (!canvas || !pointerCanvas || !canvas.getContext) return 0;
    thermoWeb.context = canvas.getContext('2d', {alpha: false});
    thermoWeb.pointer = pointerCanvas.getContext('2d');
    if (!thermoWeb.context || !thermoWeb.pointer) return 0;
    thermoWeb.pointer.imageSmoothingEnabled = false;

    var arrow = document.createElement('canvas');
    arrow.width = arrowW;
    arrow.height = arrowH;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, arrowPtr, arrowW * arrowH * 4).slice();
    arrow.getContext('2d').putImageData(new ImageData(pixels, arrowW, arrowH), 0, 0);
    thermoWeb.arrow = arrow;

    thermoWeb.keyCodePtr = keyCodePtr;
    thermoWeb.keyCodeSize = keyCodeSize;
    thermoWeb.listen(window, 'keydown', thermoWeb.keyDown);
    ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'].forEach(function(type) {
      thermoWeb.listen(window, type, thermoWeb.pointerEvent);
    });
    ['pointerdown', 'pointerup', 'touchend', 'click'].forEach(function(type) {
      thermoWeb.listen(window, type, thermoWeb.startAudio);
    });
    // The right button is the program's, not the browser's menu.
    thermoWeb.listen(canvas, 'contextmenu', function(e) { e.preventDefault(); });
    thermoWeb.listen(pointerCanvas, 'contextmenu', function(e) { e.preventDefault(); });
    // Buttons held when the page loses focus would otherwise never be seen going up.
    thermoWeb.listen(window, 'blur', function() {
      if (thermoWeb.open) _thermo_web_mouse(0, 0, 0, 0, 0, 0);
    });
    // A screen without a hovering pointer is worked by touch from the start.
    if (window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches) {
      thermoWeb.touching = true;
      pointerCanvas.style.visibility = 'hidden';
    }
    // Reduced motion follows the browser's setting as it changes.
    var motion = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)');
    if (motion && motion.addEventListener) {
      thermoWeb.listen(motion, 'change', function(e) {
        _thermo_web_reduced_motion(e.matches ? 1 : 0);
      });
    }
    thermoWeb.open = true;
    Module['setColours'] = function(projector) {
      _thermo_web_colours(projector ? 1 : 0);
      thermoWeb.inputArrived();  // an idle program wakes to show the picture in them
    };
    Module['thermoYields'] = function() { return thermoWeb.yields; };
    Module['pressKey'] = function(code, typed, modifiers) {
      if (thermoWeb.open) thermoWeb.deliverKey(code, typed, modifiers);
    };
    return 1;
  },

  // How the user wants the tutorial shown, read once at start-up: bit 0 the projector colours
  // (chosen by the page), bit 1 reduced motion (the browser's setting).
  thermo_web_preferences: function() {
    var motion = window.matchMedia &&
                 window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    return (Module['projectorColours'] ? 1 : 0) | (motion ? 2 : 0);
  },

  thermo_web_close__deps: ['$thermoWeb'],
  thermo_web_close: function() {
    thermoWeb.open = false;
    thermoWeb.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    thermoWeb.listeners = [];
    if (thermoWeb.pointer) thermoWeb.pointer.clearRect(0, 0, 640, 480);
  },

  thermo_web_present__deps: ['$thermoWeb'],
  thermo_web_present: function(rgbaPtr) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgbaPtr, 640 * 480 * 4);
    thermoWeb.context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
    // The page shows the picture at its own size from there.
    if (Module['onPresent']) Module['onPresent']();
  },

  thermo_web_pointer__deps: ['$thermoWeb'],
  thermo_web_pointer: function(visible, x, y) {
    thermoWeb.pointer.clearRect(0, 0, 640, 480);
    if (visible) thermoWeb.pointer.drawImage(thermoWeb.arrow, x, y);
  },

  // Back at the browser's next animation frame (a hidden page shows no frames, so a timer keeps
  // the program going there, slowly); or, for an idle program, after idleMs or at the first
  // input event, whichever comes first.
  thermo_web_next_frame__deps: ['$thermoWeb'],
  thermo_web_next_frame: function(idleMs) {
    Asyncify.handleSleep(function(wakeUp) {
      ++thermoWeb.yields;
      var done = false;
      var frame = 0, timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        thermoWeb.wakeOnInput = null;
        if (frame) cancelAnimationFrame(frame);
        clearTimeout(timer);
        wakeUp();
      };
      if (idleMs > 0) {
        thermoWeb.wakeOnInput = finish;
        timer = setTimeout(finish, idleMs);
      } else {
        frame = requestAnimationFrame(finish);
        timer = setTimeout(finish, 100);
      }
    });
  },

  // Back at the animation frame after the next input event, or after timeoutMs.
  thermo_web_wait_input__deps: ['$thermoWeb'],
  thermo_web_wait_input: function(timeoutMs) {
    Asyncify.handleSleep(function(wakeUp) {
      ++thermoWeb.yields;
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        thermoWeb.wakeOnInput = null;
        clearTimeout(timer);
        wakeUp();
      };
      thermoWeb.wakeOnInput = function() { requestAnimationFrame(finish); };
      timer = setTimeout(finish, timeoutMs);
    });
  },

  // The speaker: freqHz (0 for silence) from atMs on the program's time line (nowMs is the
  // program's clock). The time line is tied to the audio clock by an offset, so tones keep
  // their exact lengths; the offset is set again whenever a tone would come too late to play
  // or much later than the latency (the two clocks drift apart, or sound was just started).
  thermo_web_tone__deps: ['$thermoWeb'],
  thermo_web_tone: function(freqHz, atMs, nowMs) {
    var audio = thermoWeb.audio;
    if (!audio) return;
    var current = audio.context.currentTime;
    var when = audio.offset === null ? -1 : audio.offset + atMs / 1000;
    if (when < current + 0.002 || when > current + 4 * thermoWeb.latencySeconds) {
      audio.offset = current + thermoWeb.latencySeconds - nowMs / 1000;
      when = Math.max(audio.offset + atMs / 1000, current);
    }
    when = Math.max(when, audio.lastTime);
    audio.lastTime = when;
    if (freqHz > 0) {
      audio.oscillator.frequency.setValueAtTime(freqHz, when);
      audio.gain.gain.setTargetAtTime(thermoWeb.peak, when, thermoWeb.rampSeconds);
    } else {
      audio.gain.gain.setTargetAtTime(0, when, thermoWeb.rampSeconds);
    }
  },

  // The screen's description (web_device.h), for the page's copy of it in words.
  thermo_web_describe: function(linesPtr) {
    if (Module['onDescription']) Module['onDescription'](UTF8ToString(linesPtr));
  },

  // One announcement of the program's (announcements.h), for the page's live region; atMs is
  // the program's clock.
  thermo_web_announce: function(textPtr, atMs) {
    if (Module['onAnnounce']) Module['onAnnounce'](UTF8ToString(textPtr), atMs);
  },

  thermo_web_ended: function(exitCode) {
    if (Module['onEnded']) Module['onEnded'](exitCode);
  },
});
