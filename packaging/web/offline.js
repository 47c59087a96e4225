// The service worker (service-worker.js), which keeps the whole site in the
// browser so that the game starts without a network: registered once the
// game runs (its first download is then in the browser's cache, which the
// worker's own fetch of the site reuses instead of downloading it again).
//
// A new build, once fetched whole by its worker, takes over only when this
// page asks: once the page has loaded everything it needs from the build it
// started on. If the game has not started yet (no key pressed), the page
// then starts again on the new build; otherwise the new build is the next
// visit's.
"use strict";

(function () {
  if (!("serviceWorker" in navigator)) {
    return;
  }
  // Whether a worker (an earlier build's) served this page.
  var served = !!navigator.serviceWorker.controller;

  navigator.serviceWorker.addEventListener("controllerchange", function () {
    if (served && NikuPage.state() === "running" && !NikuPage.firstPressed()) {
      location.reload();
    }
    served = true;
  });

  function takeOverWhenReady(worker) {
    if (!worker) {
      return;
    }
    var ready = function () {
      if (worker.state === "installed") {
        worker.postMessage("take-over");
      }
    };
    worker.addEventListener("statechange", ready);
    ready();
  }

  NikuPage.whenRunning(function () {
    navigator.serviceWorker.register("service-worker.js").then(function (registration) {
      takeOverWhenReady(registration.waiting || registration.installing);
      registration.addEventListener("updatefound", function () {
        takeOverWhenReady(registration.installing);
      });
      return registration.update();
    }).catch(function () {
      // No worker (a page not served over https, storage refused, the
      // network gone): the game plays on, as a page that needs the network.
    });
  });
})();
