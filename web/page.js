// The page around the tutorial: keeps the picture as large as the window allows with 4:3 kept,
// hands the canvases to the program, and shows the closing line when the program ends.
'use strict';

// In place of the picture: the closing line, or what stopped the program.
function showEnded(line) {
  document.getElementById('help').hidden = true;
  document.getElementById('stage').hidden = true;
  if (line) document.querySelector('#ended p').textContent = line;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}

var Module = {
  canvas: document.getElementById('screen'),
  pointerCanvas: document.getElementById('pointer'),
  onEnded: function() { showEnded(); },
  onAbort: function() { showEnded('The tutorial stopped after an error.'); },
};

(function() {
  var stage = document.getElementById('stage');
  var picture = document.getElementById('picture');

  function fitPicture() {
    var w = stage.clientWidth;
    var h = stage.clientHeight;
    if (w * 3 <= h * 4) {
      h = Math.round(w * 3 / 4);
    } else {
      w = Math.round(h * 4 / 3);
    }
    picture.style.width = Math.max(w, 1) + 'px';
    picture.style.height = Math.max(h, 1) + 'px';
  }
  window.addEventListener('resize', fitPicture);
  fitPicture();

  document.getElementById('again').addEventListener('click', function() {
    location.reload();
  });
})();
