// The page's serving. From a file the browser will not load the program (nor the page's
// modules, which is why this is a plain script): the page says so, and how to serve it.
// Served, a service worker keeps the page's files for playing offline.
if (location.protocol === 'file:') {
  document.getElementById('not-served').hidden = false;
  document.getElementById('game').hidden = true;
  document.getElementById('controls').hidden = true;
} else if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
}
