// From a file the browser will not load the program (nor the page's modules, which is why
// this is a plain script): the page says so, and how to serve it.
if (location.protocol === 'file:') {
  document.getElementById('not-served').hidden = false;
  document.getElementById('game').hidden = true;
  document.getElementById('controls').hidden = true;
}
