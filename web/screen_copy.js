// The tutorial's screen in words, for screen readers: a visually hidden copy of the screen's
// description beside the picture (a heading for the title, paragraphs for the text, a list of the
// choices with the focused one marked current, then the figures), kept in step with the screen,
// and a polite live region that says the program's announcements: what an input changed (the
// newly focused choice "2. GASES, 2 of 6.", a new screen's title and first line, a result, a new
// figure) and the program's sentences about a change of state ("Sound off.").
//
// The program hands over its description as lines "ROLE<tab>QUIET<tab>TEXT" in reading order
// (Module.onDescription) whenever it shows a changed one, and each announcement as it decides it
// (Module.onAnnounce); what is news is the program's to decide, never the page's.
'use strict';

(function() {
  var copy = document.getElementById('screen-copy');
  var news = document.getElementById('screen-news');
  if (!copy || !news) return;
  // The region outlives the picture: the page hides the stage when the tutorial ends, and the
  // program's last words ("The tutorial has ended.") must still be heard.
  var stage = document.getElementById('stage');
  if (stage && stage.contains(news)) stage.parentNode.insertBefore(news, stage.nextSibling);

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

  // --- What the program says ------------------------------------------------------------------

  Module.onDescription = function(lines) {
    render(parse(lines));
  };

  // The program decides what is news after an input (a new screen, the focus, a result) and
  // hands it over as whole sentences; the region only says them.
  Module.onAnnounce = function(text) {
    // The same words twice in a row are still said: a region only speaks when its text changes.
    news.textContent = news.textContent === text ? text + '\u00a0' : text;
  };
})();
