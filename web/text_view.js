// The text view: the tutorial's screen as visible text beside or under the picture, for
// students with low vision and on phones, where the picture's letters come out a few pixels
// tall. It shows the same description the screen reader's copy holds (screen_copy.js hands it
// over as a 'thermo-description' event with the program's lines "ROLE<tab>QUIET<tab>TEXT"): the
// title as a heading, the text lines, the choices with the focused one marked, then the figures,
// in the page's own font at the reader's text size, so that it reflows on any width. It follows
// the screen as it changes. Switched by the "Text view" button, remembered for the next visit.
// Screen readers already have the copy, so the view is kept out of their way.
'use strict';

(function() {
  var view = document.getElementById('text-view');
  var button = document.getElementById('text-view-button');
  if (!view || !button) return;

  var lines = '';      // the latest description, kept while the view is off
  var drawn = null;    // the lines the view shows

  function remembered() {
    try {
      return localStorage.getItem('thermo-text-view') === 'on';
    } catch (e) {
      return false;  // storage refused (a private window, or a page opened from disk)
    }
  }

  function items() {
    var all = [];
    lines.split('\n').forEach(function(line) {
      var fields = line.split('\t');
      if (fields.length >= 3) all.push({role: fields[0], text: fields.slice(2).join('\t')});
    });
    return all;
  }

  function add(parent, tag, text, className) {
    var node = document.createElement(tag);
    node.textContent = text;
    if (className) node.className = className;
    parent.appendChild(node);
    return node;
  }

  // Rebuilt whole: the view is read by eye, so nothing needs keeping in place.
  function draw() {
    if (view.hidden || drawn === lines) return;
    drawn = lines;
    var all = items();
    var of = function(roles) {
      return all.filter(function(i) { return roles.indexOf(i.role) >= 0; });
    };
    view.textContent = '';
    var title = of(['title']).map(function(i) { return i.text; }).join(' ');
    if (title) add(view, 'h2', title);
    of(['text']).forEach(function(i) { add(view, 'p', i.text); });
    var choices = of(['choice', 'focus']);
    if (choices.length) {
      var list = add(view, 'ul', '', 'choices');
      choices.forEach(function(i) {
        add(list, 'li', i.text, i.role === 'focus' ? 'focus' : '');
      });
    }
    var figures = of(['figure']);
    if (figures.length) {
      var box = add(view, 'div', '', 'figures');
      figures.forEach(function(i) { add(box, 'p', i.text); });
    }
  }

  function show(on) {
    view.hidden = !on;
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    draw();
  }

  Module.toggleTextView = function() {
    var on = view.hidden;
    try {
      localStorage.setItem('thermo-text-view', on ? 'on' : 'off');
    } catch (e) {
      // not remembered, but switched all the same
    }
    show(on);
  };

  document.addEventListener('thermo-description', function(e) {
    lines = e.detail || '';
    draw();
  });

  show(remembered());
})();
