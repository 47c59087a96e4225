// The rate of the browser's animation frames (the refresh of the screen the
// page is on), measured as the page loads: the median of twelve intervals
// between their times, so that a frame the loading page skipped does not
// count. Module.nikuRefreshHz() gives it to the program (refresh_web.cpp):
// at once when it is measured, else when it is, or 0 when a second passes
// without (a page in the background gets no animation frames). A rate away
// from 60 Hz is measured once more when the program asks: a page busy
// loading can deliver its animation frames so unevenly that even their
// median is off, and the program decides its pacing by this rate.
(function () {
  var hz = null;
  var waiting = [];

  function measured(value) {
    hz = value;
    waiting.splice(0).forEach(function (resolve) { resolve(value); });
  }

  // Twelve intervals between animation frames; done(rate in hertz).
  function measure(done) {
    var times = [];
    function tick(now) {
      times.push(now);
      if (times.length <= 12) {
        requestAnimationFrame(tick);
        return;
      }
      var intervals = [];
      for (var i = 1; i < times.length; i++) {
        intervals.push(times[i] - times[i - 1]);
      }
      intervals.sort(function (a, b) { return a - b; });
      var middle = intervals[intervals.length >> 1];
      done(middle > 0 ? 1000 / middle : 0);
    }
    requestAnimationFrame(tick);
  }

  function whenMeasured() {
    if (hz !== null) {
      return Promise.resolve(hz);
    }
    return new Promise(function (resolve) {
      waiting.push(resolve);
      setTimeout(function () { resolve(hz === null ? 0 : hz); }, 1000);
    });
  }

  if (typeof requestAnimationFrame === "function") {
    measure(measured);
  } else {
    hz = 0;
  }

  Module["nikuRefreshHz"] = function () {
    return whenMeasured().then(function (first) {
      if (first === 0 || Math.abs(first - 60) <= 0.5) {
        return first;
      }
      return new Promise(function (resolve) {
        measure(function (again) {
          hz = again;
          resolve(again);
        });
        setTimeout(function () { resolve(first); }, 1000);
      });
    });
  };
})();
