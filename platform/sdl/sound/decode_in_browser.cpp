// In a browser the program has no threads of its own (a static web server
// gives a page no cross-origin isolation, and pthread_create fails), but the
// browser has an MP3 decoder that works off the page's thread: the Web
// Audio API's decodeAudioData. Large sounds (the music) are handed to it as
// they load, so that the title does not wait for them; it gives floating
// point samples at the mixer's rate, which TakeBrowserDecoded turns into the
// mixer's 16-bit ones a slice a frame (FinishDecodes in sound.cpp). Effects still decode at once, as everywhere.
#include "platform/sdl/sound/sound.h"

#include <emscripten.h>

namespace sdl {
namespace {

// Each decode's outcome by handle in Module.nikuDecodes: undefined while the
// browser decodes, an AudioBuffer when it is done, false when it failed.
EM_JS(void, StartDecodeInPage, (int handle, const unsigned char* data, int size, int rate), {
    var decodes = Module["nikuDecodes"] || (Module["nikuDecodes"] = {});
    delete decodes[handle];
    var bytes = HEAPU8.slice(data, data + size);
    try {
        var context = new OfflineAudioContext(2, 1, rate);
        context.decodeAudioData(bytes.buffer).then(
            function(buffer) { decodes[handle] = buffer.length > 0 ? buffer : false; },
            function() { decodes[handle] = false; });
    } catch (e) {
        decodes[handle] = false;
    }
});

EM_JS(int, DecodedBytesInPage, (int handle), {
    var decodes = Module["nikuDecodes"] || {};
    var buffer = decodes[handle];
    if (buffer === undefined) {
        return -1;
    }
    return buffer ? buffer.length * 4 : 0;
});

// Two channels interleaved (a mono file in both), rounded and clamped to
// 16 bits, a slice at a time from where the last call stopped: converting a
// whole track at once would hold the page (and the game's frame) still for a
// good part of a second. 1 once the last slice is done.
EM_JS(int, TakeDecodedSliceInPage, (int handle, unsigned char* out, int sliceFrames), {
    var decodes = Module["nikuDecodes"];
    var buffer = decodes[handle];
    var from = buffer.nikuTaken || 0;
    var to = Math.min(buffer.length, from + sliceFrames);
    var left = buffer.getChannelData(0);
    var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
    var samples = HEAP16.subarray((out >> 1) + from * 2, (out >> 1) + to * 2);
    for (var i = from, j = 0; i < to; i++, j += 2) {
        var l = left[i] * 32767, r = right[i] * 32767;
        samples[j] = l >= 32767 ? 32767 : l <= -32768 ? -32768 : Math.round(l);
        samples[j + 1] = r >= 32767 ? 32767 : r <= -32768 ? -32768 : Math.round(r);
    }
    buffer.nikuTaken = to;
    if (to < buffer.length) {
        return 0;
    }
    delete decodes[handle];
    return 1;
});

}  // namespace

bool BackgroundDecoding() {
    return true;
}

bool BrowserDecodes() {
    return true;
}

void StartBrowserDecode(int handle, const unsigned char* data, long size, int rate) {
    StartDecodeInPage(handle, data, static_cast<int>(size), rate);
}

long BrowserDecodedBytes(int handle) {
    return DecodedBytesInPage(handle);
}

bool TakeBrowserDecoded(int handle, unsigned char* out) {
    // About a second of music a call (a frame): a millisecond or two of work.
    constexpr int SliceFrames = 48000;
    return TakeDecodedSliceInPage(handle, out, SliceFrames) != 0;
}

}  // namespace sdl
