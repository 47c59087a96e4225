// The scripted pictures, texts and sounds: nothing is decoded or shown, every
// call is recorded for the test to read.
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_state.h"

using script::State;

namespace {

// Whether the file exists and begins with the given signature.
bool StartsWith(const std::string& path, const std::string& magic) {
    std::ifstream file(path, std::ios::binary);
    std::string head(magic.size(), '\0');
    // A missing file, or one shorter than the signature, fails the read and gives false before the
    // comparison.
    return file.read(head.data(), static_cast<std::streamsize>(head.size())) && head == magic;
}

bool LooksLikeMp3(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char head[3] = {};
    if (!file.read(reinterpret_cast<char*>(head), 3)) {
        return false;
    }
    bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    // An MP3 without an ID3 tag begins with a frame header, whose first 11 bits are all set: FF FB
    // passes because FB & E0 is E0, while FF 1B does not.
    bool frameSync = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    return id3 || frameSync;
}

// Records the attempt whether or not it succeeds, a failure carrying handle -1 and storing
// nothing. Pictures, sounds and fonts draw on the same counter, so a handle belongs to one kind
// only and a picture handle is unknown to the sound calls.
int Load(const char* path, bool ok, std::map<int, script::Resource>& into, script::Op op) {
    script::Event event;
    event.op = op;
    event.file = platform::DecodeCp932(path);
    event.handle = -1;
    if (ok) {
        event.handle = State().nextHandle++;
        into[event.handle].file = event.file;
    }
    script::Record(event);
    return event.handle;
}

std::string Format(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves args fresh for the second
    // pass. The length excludes the terminator: "HP 10" measures 5, needs a buffer of 6 and
    // returns 5 characters.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        return "";
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

// The font's properties are copied into the event, so changing the default font later leaves texts
// already recorded as they were drawn.
void RecordText(int x, int y, const std::string& cp932, unsigned int color,
                const script::Resource& font) {
    script::Event event;
    event.op = script::Op::DrawText;
    event.text = platform::DecodeCp932(cp932);
    event.x = x;
    event.y = y;
    event.color = color;
    event.face = font.face;
    event.size = font.size;
    event.antialiased = font.antialiased;
    script::Record(event);
}

// Built anew for each text from the current defaults; antialiased stays 0.
script::Resource DefaultFont() {
    script::Resource font;
    font.face = State().defaultFace;
    font.size = State().defaultSize;
    return font;
}

// Records a draw of a loaded picture; -1 for an unknown handle.
int RecordPictureDraw(script::Op op, int picture, int x, int y, int x2, int y2, int transparent) {
    // The handle is checked before the recording switch, so the game gets the same result whether
    // or not the test is recording. The early return after it only saves building an event that
    // Record would drop.
    auto found = State().pictures.find(picture);
    if (found == State().pictures.end()) {
        return -1;
    }
    if (!script::Recording()) {
        return 0;
    }
    script::Event event;
    event.op = op;
    event.file = found->second.file;
    event.x = x;
    event.y = y;
    event.x2 = x2;
    event.y2 = y2;
    event.transparent = transparent;
    script::Record(event);
    return 0;
}

}  // namespace

int LoadImageFile(const char* path, int) {
    // The decoded game path is used to open the file, while Load records the name as the game gave
    // it, converted to UTF-8.
    bool ok = StartsWith(platform::DecodeGamePath(path), "\x89PNG\r\n\x1a\n");
    return Load(path, ok, State().pictures, script::Op::LoadImage);
}

int DrawImageAt(int x, int y, int picture, int transparent) {
    // The second corner is unused for an unstretched draw and is recorded as 0, 0.
    return RecordPictureDraw(script::Op::DrawImage, picture, x, y, 0, 0, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    return RecordPictureDraw(script::Op::DrawStretched, picture, x1, y1, x2, y2, transparent);
}

unsigned int MakeColor(int red, int green, int blue) {
    // Packs the parts as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Only the low 8 bits of each part
    // count, so 300 becomes 44 and cannot spill into its neighbour.
    return (static_cast<unsigned int>(red & 0xFF) << 16) |
           (static_cast<unsigned int>(green & 0xFF) << 8) | static_cast<unsigned int>(blue & 0xFF);
}

int SetDefaultFontSize(int size) {
    State().defaultSize = size;
    return 0;
}

int SetDefaultFontFace(const char* face, int) {
    if (face == nullptr) {
        return -1;
    }
    // Comparing the bytes as given avoids decoding the name again when the game sets the same face
    // repeatedly.
    if (State().defaultFaceCp932 == face) {
        return 0;  // already in force
    }
    State().defaultFaceCp932 = face;
    State().defaultFace = platform::DecodeCp932(face);
    return 0;
}

int CreateFontToHandle(const char* face, int size, int, int fontType, int, int, int, int) {
    script::Event event;
    event.op = script::Op::CreateFont;
    event.face = platform::DecodeCp932(face);
    event.size = size;
    event.antialiased = fontType == FontTypeAntialiased ? 1 : 0;
    event.handle = State().nextHandle++;
    // The font is stored even when recording is off, since later draws look it up by this handle.
    // The values follow the field order of Resource: file, face, size, antialiased.
    State().fonts[event.handle] = script::Resource{"", event.face, size, event.antialiased};
    script::Record(event);
    return event.handle;
}

int DrawTextDefault(int x, int y, const char* text, unsigned int color, unsigned int) {
    // Leaving here skips the decoding and event building when nothing would be kept.
    if (!script::Recording()) {
        return 0;
    }
    RecordText(x, y, text, color, DefaultFont());
    return 0;
}

int DrawFormattedTextDefault(int x, int y, unsigned int color, const char* format, ...) {
    if (!script::Recording()) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    RecordText(x, y, text, color, DefaultFont());
    return 0;
}

int DrawFormattedTextToHandle(int x, int y, unsigned int color, int font, const char* format,
                              ...) {
    // An unknown font returns -1 even while recording is off, and before the arguments are
    // formatted.
    auto found = State().fonts.find(font);
    if (found == State().fonts.end()) {
        return -1;
    }
    if (!script::Recording()) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    RecordText(x, y, text, color, found->second);
    return 0;
}

int LoadSoundFile(const char* path, int, int) {
    // Only the first three bytes are examined; the sound itself is never decoded.
    bool ok = LooksLikeMp3(platform::DecodeGamePath(path));
    return Load(path, ok, State().sounds, script::Op::LoadSound);
}

int PlaySoundHandle(int sound, int playMode, int) {
    auto found = State().sounds.find(sound);
    if (found == State().sounds.end()) {
        return -1;
    }
    if (script::Recording()) {
        script::Event event;
        event.op = script::Op::PlaySound;
        event.file = found->second.file;
        event.mode = playMode;
        script::Record(event);
    }
    // Kept outside the recording block so that IsLooping stays right while recording is off.
    if (playMode == PlayModeLoop) {
        State().loopingSounds.insert(sound);
    }
    return 0;
}

int StopSoundHandle(int sound) {
    auto found = State().sounds.find(sound);
    if (found == State().sounds.end()) {
        return -1;
    }
    if (script::Recording()) {
        script::Event event;
        event.op = script::Op::StopSound;
        event.file = found->second.file;
        script::Record(event);
    }
    // Stopping a sound that is not looping erases nothing and still returns 0.
    State().loopingSounds.erase(sound);
    return 0;
}
