// The settings screen's picture: the game's last frame, kept as it was,
// darkened, with a panel of the entries over it, drawn into the 640 x 480
// back buffer and presented as the game's frames are (so it scales as
// sharply at every window size). The texts are in the game's clean sans
// (メイリオ's face), rendered by SDL2_ttf as the game's are.
#include "platform/sdl/settings/settings_screen.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/text.h"

namespace sdl {
namespace {

// The game's picture under the screen while it is open (null when closed).
SDL_Surface* kept = nullptr;

constexpr const char* FaceName = "メイリオ";
constexpr int TextSize = 20;
constexpr const char* Title = "設定 Settings";
constexpr const char* Hint = "↑↓ 選ぶ Choose   ←→ 変える Change   Esc 閉じる Close";
constexpr SDL_Rect Panel = {60, 36, 520, 408};
constexpr int FirstRow = 96;
constexpr int RowHeight = 34;
constexpr int NameX = 92;
constexpr int ValueX = 320;

// Draws the UTF-8 text with its top-left corner at (x, y).
void DrawLine(SDL_Surface* target, int x, int y, std::string utf8, SDL_Color colour) {
    SDL_Surface* text = RenderText(FaceName, TextSize, false, false, utf8, colour);
    if (text != nullptr) {
        SDL_Rect at{x, y, text->w, text->h};
        SDL_BlitSurface(text, nullptr, target, &at);
        SDL_FreeSurface(text);
    }
}

// Darkens the whole picture to a third of its light, as a veil over the game.
void Darken(SDL_Surface* target) {
    SDL_Surface* veil = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (veil != nullptr) {
        SDL_FillRect(veil, nullptr, SDL_MapRGBA(veil->format, 0, 0, 0, 170));
        SDL_SetSurfaceBlendMode(veil, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(veil, nullptr, target, nullptr);
        SDL_FreeSurface(veil);
    }
}

}  // namespace

void KeepGamePicture() {
    SDL_Surface* back = BackBuffer();
    SDL_FreeSurface(kept);
    kept = back != nullptr ? SDL_DuplicateSurface(back) : nullptr;
    if (kept != nullptr) {
        SDL_SetSurfaceBlendMode(kept, SDL_BLENDMODE_NONE);
    }
}

void ShowSettingsLines(const std::vector<std::string>& lines, int chosen) {
    SDL_Surface* back = BackBuffer(true);
    if (back == nullptr) {
        return;
    }
    if (kept != nullptr) {
        SDL_BlitSurface(kept, nullptr, back, nullptr);
    } else {
        SDL_FillRect(back, nullptr, 0);
    }
    Darken(back);
    SDL_Rect panel = Panel;
    SDL_FillRect(back, &panel, SDL_MapRGB(back->format, 24, 20, 32));
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color gold{255, 214, 96, 255};
    const SDL_Color grey{170, 170, 180, 255};
    DrawLine(back, NameX, Panel.y + 14, Title, gold);
    for (size_t row = 0; row < lines.size(); ++row) {
        const int y = FirstRow + static_cast<int>(row) * RowHeight;
        const bool marked = static_cast<int>(row) == chosen;
        if (marked) {
            SDL_Rect bar{Panel.x + 12, y - 4, Panel.w - 24, RowHeight - 2};
            SDL_FillRect(back, &bar, SDL_MapRGB(back->format, 150, 40, 30));
        }
        const std::string& line = lines[row];
        const size_t tab = line.find('\t');
        DrawLine(back, NameX, y, line.substr(0, tab), marked ? gold : white);
        if (tab != std::string::npos) {
            DrawLine(back, ValueX, y, line.substr(tab + 1), white);
        }
    }
    DrawLine(back, Panel.x + 16, Panel.y + Panel.h - 32, Hint, grey);
    FlipFrame();
}

void RestoreGamePicture() {
    SDL_Surface* back = BackBuffer(true);
    if (back != nullptr && kept != nullptr) {
        SDL_BlitSurface(kept, nullptr, back, nullptr);
        FlipFrame();
    }
    SDL_FreeSurface(kept);
    kept = nullptr;
}

}  // namespace sdl
