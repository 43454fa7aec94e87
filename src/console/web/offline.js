// The service worker that keeps the page's files for playing offline, registered once the
// program runs: by then the page has loaded its files, and the worker's install takes them
// from the browser's HTTP cache instead of downloading them again. Registered any sooner,
// the install would race the page for the program (tumkins.wasm), and fetch it twice.
export function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  const fonts = document.fonts ? document.fonts.ready : Promise.resolve();
  fonts.then(() => navigator.serviceWorker.register('service-worker.js')).catch(() => {});
}
