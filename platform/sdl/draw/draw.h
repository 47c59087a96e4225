// Drawing into the back buffer with SDL's blits: PNG pictures (SDL2_image)
// and texts (SDL2_ttf, in the font files shipped with the game or the
// system's own files of the same faces). Calls nothing above it; below it the
// display's back buffer, and files/ to read the files.
//
// State, one object a file:
//   pictures.cpp  the pictures loaded, by handle, and their stretched copies
//   text.cpp      the fonts, the default font, the text cache and its counters
//   fonts.cpp     the faces found for the game's face names
//   text_face.cpp the fonts opened
#ifndef NIKU_PLATFORM_SDL_DRAW_DRAW_H
#define NIKU_PLATFORM_SDL_DRAW_DRAW_H

#include <string>
#include <string_view>

namespace sdl {

// ---- pictures.cpp ---------------------------------------------------------

// Starts PNG decoding; false with the reason when it cannot.
bool StartPictures(std::string& reason);
// Releases every picture and ends PNG decoding.
void EndPictures();
// Decodes a PNG file (a path to open) into a picture handle (from 1), or -1
// when it is missing, not a PNG, cut short, or of a size no game picture has.
int LoadPicture(const std::string& file);
// True for the handle of a loaded picture.
bool PictureExists(int handle);
// Draws the picture at its own size at (x, y); transparent 1 honours alpha
// (or leaves out black), 0 draws opaque; -1 for an unknown handle.
int DrawPictureAt(int x, int y, int handle, int transparent);
// Draws the picture over columns x1..x2-1 and rows y1..y2-1 (reversed edges
// mirror it); -1 for an unknown handle.
int DrawPictureStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
// Releases every picture and its copies; handles start from 1 again.
void ReleasePictures();

// ---- text.cpp -------------------------------------------------------------

// Starts SDL2_ttf; false with the reason when it cannot.
bool StartText(std::string& reason);
// Releases the text cache, every font and SDL2_ttf.
void EndText();
// Sets the default font's size in pixels (ignored unless above 0).
void SetDefaultTextSize(int size);
// Sets the default font's face (CP932).
void SetDefaultTextFace(const char* cp932Face);
// A font of the face (CP932) at the size: its handle (from 0), or -1 when the
// machine has no face at all.
int CreateTextFont(const char* cp932Face, int size, bool antialiased, bool italic);
// True for the handle of a font made by CreateTextFont.
bool TextFontExists(int handle);
// Draws the text (CP932) with the default font, top-left corner at (x, y).
int DrawTextWithDefault(int x, int y, std::string_view cp932, unsigned int color);
// Draws the text with the font; -1 for an unknown handle.
int DrawTextWithFont(int x, int y, int handle, std::string_view cp932, unsigned int color);
// Empties the text cache: every text is rasterised again when next drawn.
void DropTextCache();

}  // namespace sdl

#endif
