// The game's download, counted for the page's loading bar: the program
// (niku-matsuri.wasm, fetched here and compiled as it arrives) and its data
// package (niku-matsuri.data, which its own script fetches and reports
// through Module.setStatus), against the sizes the build lists
// (niku-matsuri-files.js). Any failure on the way (a request refused, cut
// off or reset, a browser without WebAssembly) ends the page's loading with
// the reason and the button to try again.
"use strict";

(function () {
  var listed = typeof NIKU_FILES === "object" ? NIKU_FILES : {};
  function listedSize(name) {
    return (listed[name] && listed[name].size) || 0;
  }
  var wasm = { bytes: 0, total: listedSize("niku-matsuri.wasm") };
  var data = { bytes: 0, total: listedSize("niku-matsuri.data") };

  function report() {
    NikuPage.progress(wasm.bytes + data.bytes, wasm.total + data.total);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    NikuPage.failed("this browser runs no WebAssembly");
    return;
  }

  // The data package's script: "Downloading data... (loaded/total)".
  Module.setStatus = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || "");
    if (m) {
      data.bytes = +m[1];
      data.total = Math.max(+m[2], data.bytes);
      report();
    }
  };

  // The body of `response`, each piece counted into `into` as it arrives.
  function counted(response, into) {
    if (!response.body || typeof ReadableStream !== "function") {
      return response.arrayBuffer().then(function (body) {
        into.bytes = body.byteLength;
        report();
        return new Response(body, { headers: { "Content-Type": "application/wasm" } });
      });
    }
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (piece) {
          if (piece.done) {
            controller.close();
            return;
          }
          into.bytes += piece.value.byteLength;
          into.total = Math.max(into.total, into.bytes);
          report();
          controller.enqueue(piece.value);
        });
      },
    });
    return Promise.resolve(new Response(stream, { headers: { "Content-Type": "application/wasm" } }));
  }

  // emscripten's hook for making the program's instance: `receive` takes it.
  Module.instantiateWasm = function (imports, receive) {
    fetch("niku-matsuri.wasm", { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) {
        throw new Error("HTTP " + response.status);
      }
      if (!wasm.total) {
        wasm.total = +response.headers.get("Content-Length") || 0;
      }
      return counted(response, wasm);
    }).then(function (body) {
      if (WebAssembly.instantiateStreaming) {
        return WebAssembly.instantiateStreaming(body, imports);
      }
      return body.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (made) {
      receive(made.instance, made.module);
    }, function (error) {
      NikuPage.failed("cannot load niku-matsuri.wasm: " + ((error && error.message) || error));
    });
    return {};
  };

  report();
})();
