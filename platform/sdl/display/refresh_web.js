// The rate of the browser's animation frames (the refresh of the screen the
// page is on): the median of twelve intervals between them, so that a frame
// the loading page skipped does not count, measured as the page loads.
// Module.nikuRefreshHz() gives it to the program (refresh_web.cpp) once it
// is measured, or 0 when a second passes without (a page in the background
// gets no animation frames). A rate away from 60 Hz is measured once more:
// a page busy loading can deliver its frames so unevenly that even their
// median is off.
(function () {
  function measure() {
    return new Promise(function (resolve) {
      var times = [];
      function tick(now) {
        times.push(now);
        if (times.length <= 12) {
          requestAnimationFrame(tick);
          return;
        }
        var intervals = times.slice(1).map(function (time, i) { return time - times[i]; });
        intervals.sort(function (a, b) { return a - b; });
        resolve(intervals[6] > 0 ? 1000 / intervals[6] : 0);
      }
      requestAnimationFrame(tick);
    });
  }

  // The promise's value, or `otherwise` when a second passes first.
  function withinASecond(promise, otherwise) {
    return Promise.race([promise, new Promise(function (resolve) { setTimeout(resolve, 1000, otherwise); })]);
  }

  var first = typeof requestAnimationFrame === "function" ? measure() : Promise.resolve(0);
  Module["nikuRefreshHz"] = function () {
    return withinASecond(first, 0).then(function (hz) {
      return hz === 0 || Math.abs(hz - 60) <= 0.5 ? hz : withinASecond(measure(), hz);
    });
  };
})();
