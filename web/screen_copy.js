// The tutorial's screen in words, for screen readers: a visually hidden copy of the screen's
// description beside the picture (a heading for the title, paragraphs for the text, a list of the
// choices with the focused one marked current, then the figures), kept in step with the screen,
// and a polite live region that says what an input changed: the newly focused choice
// ("2. GASES, 2 of 6"), a new screen's title and first line, a new text (the help box), a result
// or a new figure (the mass, the temperature). Figures that change by themselves (the running
// gas's) are in the copy but never announced.
//
// The program hands over its description as lines "ROLE<tab>QUIET<tab>TEXT" in reading order
// (Module.onDescription) whenever it shows a changed one, and says when an input reached it
// (Module.onInput).
'use strict';

(function() {
  var copy = document.getElementById('screen-copy');
  var news = document.getElementById('screen-news');
  if (!copy || !news) return;

  // How long after an input its changes are announced, and how long a change waits for the
  // rest of the drawing (a menu's closing wipe, the next page) before it is read.
  var kAnnounceWindowMs = 3000;
  var kSettleMs = 250;

  var shown = [];          // the description in the copy: [{role, quiet, text}]
  var heard = null;        // the description as last announced, while an input's window is open
  var windowEnds = 0;
  var settleTimer = 0;

  function parse(lines) {
    var items = [];
    lines.split('\n').forEach(function(line) {
      var fields = line.split('\t');
      if (fields.length < 3) return;
      items.push({role: fields[0], quiet: fields[1] === '1', text: fields.slice(2).join('\t')});
    });
    return items;
  }

  function titleOf(items) {
    return items.filter(function(i) { return i.role === 'title'; })
        .map(function(i) { return i.text; }).join(' ');
  }

  function choicesOf(items) {
    return items.filter(function(i) { return i.role === 'choice' || i.role === 'focus'; });
  }

  // --- The copy ------------------------------------------------------------------------------

  // The copy's blocks: [tag, text, current] for the heading and paragraphs, the list as
  // ['ul', items]; rebuilt only when their shape changes, otherwise their words are patched, so a
  // reader in the middle of the copy keeps their place while the figures change.
  function blocksOf(items) {
    var blocks = [];
    var title = titleOf(items);
    if (title) blocks.push(['h2', title]);
    items.forEach(function(i) {
      if (i.role === 'text') blocks.push(['p', i.text]);
    });
    var choices = choicesOf(items);
    if (choices.length) {
      blocks.push(['ul', choices.map(function(i) { return [i.text, i.role === 'focus']; })]);
    }
    items.forEach(function(i) {
      if (i.role === 'figure') blocks.push(['p', i.text]);
    });
    return blocks;
  }

  function sameShape(blocks) {
    var nodes = copy.children;
    if (nodes.length !== blocks.length) return false;
    for (var k = 0; k < blocks.length; ++k) {
      if (nodes[k].tagName.toLowerCase() !== blocks[k][0]) return false;
      if (blocks[k][0] === 'ul' && nodes[k].children.length !== blocks[k][1].length) return false;
    }
    return true;
  }

  function setItem(li, item) {
    if (li.textContent !== item[0]) li.textContent = item[0];
    if (item[1]) {
      li.setAttribute('aria-current', 'true');
    } else {
      li.removeAttribute('aria-current');
    }
  }

  function render(items) {
    var blocks = blocksOf(items);
    if (!sameShape(blocks)) {
      copy.textContent = '';
      blocks.forEach(function(block) {
        var node = document.createElement(block[0]);
        if (block[0] === 'ul') {
          block[1].forEach(function(item) {
            var li = document.createElement('li');
            setItem(li, item);
            node.appendChild(li);
          });
        } else {
          node.textContent = block[1];
        }
        copy.appendChild(node);
      });
      return;
    }
    blocks.forEach(function(block, k) {
      var node = copy.children[k];
      if (block[0] === 'ul') {
        block[1].forEach(function(item, n) { setItem(node.children[n], item); });
      } else if (node.textContent !== block[1]) {
        node.textContent = block[1];
      }
    });
  }

  // --- What an input changed -------------------------------------------------------------------

  function news_between(before, after) {
    var fresh = function(item) {
      return !before.some(function(b) { return b.role === item.role && b.text === item.text; });
    };
    var parts = [];
    var title = titleOf(after);
    var newScreen = title !== titleOf(before);
    var firstText = after.filter(function(i) { return i.role === 'text' && fresh(i); })[0];
    if (newScreen && title) parts.push(title);
    if (firstText) parts.push(firstText.text);
    var choices = choicesOf(after);
    var focus = -1;
    choices.forEach(function(c, n) { if (c.role === 'focus') focus = n; });
    var focusBefore = choicesOf(before).filter(function(c) { return c.role === 'focus'; })[0];
    if (focus >= 0 && (newScreen || !focusBefore || focusBefore.text !== choices[focus].text)) {
      parts.push(choices[focus].text + ', ' + (focus + 1) + ' of ' + choices.length);
    }
    after.forEach(function(i) {
      if (i.role === 'figure' && !i.quiet && fresh(i)) parts.push(i.text);
    });
    return parts.join('. ');
  }

  function announce() {
    settleTimer = 0;
    if (!heard) return;
    var said = news_between(heard, shown);
    heard = shown;
    if (performance.now() > windowEnds) heard = null;
    // The same words twice in a row are still said: a region only speaks when its text changes.
    if (said) news.textContent = news.textContent === said ? said + '\u00a0' : said;
  }

  function changed() {
    if (heard && !settleTimer) settleTimer = setTimeout(announce, kSettleMs);
  }

  Module.onDescription = function(lines) {
    shown = parse(lines);
    render(shown);
    changed();
    // The visible text view (text_view.js) shows the same lines.
    document.dispatchEvent(new CustomEvent('thermo-description', {detail: lines}));
  };

  Module.onInput = function() {
    // What the input before changed is said first, on its own.
    if (settleTimer) {
      clearTimeout(settleTimer);
      announce();
    }
    if (!heard) heard = shown;
    windowEnds = performance.now() + kAnnounceWindowMs;
  };
})();
