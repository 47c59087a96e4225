// The settings screen's entries and what the keys do on them (see
// settings_screen.h). Each entry is shown as one line, its name in Japanese
// with the English beside it, then a tab and its value:
//
//   音楽 Music              ← 7 →      heard at once (Enter: one up, 10 to 0)
//   効果音 Effects          ← 10 →     a sample effect at each change
//   ↑ 上 Up                 [Up]  W    two keys each: ← → choose the key,
//   ↓ 下 Down  決定 Enter  終了 Escape Enter waits for the next key and takes it
//   全画面 Full screen      オン On
//   初期設定に戻す Defaults
//   閉じる Close
#include "platform/sdl/settings/settings_screen.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/input/input.h"
#include "platform/sdl/sound/sound.h"

#include <algorithm>

namespace sdl {
namespace {

enum Entry { EntryMusic, EntryEffects, EntryFirstKey, EntryFullScreen = EntryFirstKey + ActionCount,
             EntryDefaults, EntryClose, EntryCount };

// The screen as the player leaves it from one key to the next.
struct ScreenState {
    bool open = false;
    int chosen = 0;          // the entry chosen (an Entry)
    int slot = 0;            // on a key's entry: its first key (0) or second (1)
    bool awaiting = false;   // Enter on a key's entry: the next key pressed is taken
    Settings settings;       // the volumes and keys as changed so far
};

ScreenState screen;

constexpr const char* EntryNames[EntryCount] = {
    "音楽 Music", "効果音 Effects", "↑ 上 Up", "↓ 下 Down", "決定 Enter", "終了 Escape",
    "全画面 Full screen", "初期設定に戻す Defaults", "閉じる Close",
};

std::string KeyShown(int scancode) {
    return scancode == 0 ? "なし None" : SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

std::string ValueOf(int entry) {
    const Settings& settings = screen.settings;
    if (entry == EntryMusic || entry == EntryEffects) {
        return "← " + std::to_string(entry == EntryMusic ? settings.music : settings.effects) + " →";
    }
    if (entry == EntryFullScreen) {
        return WindowFullScreenNow() ? "オン On" : "オフ Off";
    }
    if (entry < EntryFirstKey || entry >= EntryFullScreen) {
        return "";
    }
    const auto& keys = settings.keys[static_cast<size_t>(entry - EntryFirstKey)];
    std::string shown;
    for (int slot = 0; slot < 2; ++slot) {
        std::string key = screen.awaiting && entry == screen.chosen && slot == screen.slot
                              ? "キーを… Key…"
                              : KeyShown(keys[static_cast<size_t>(slot)]);
        shown += (slot == 0 ? "" : "   ") +
                 (entry == screen.chosen && slot == screen.slot ? "[" + key + "]" : key);
    }
    return shown;
}

void Show() {
    ShowSettingsLines(SettingsScreenLines(), screen.chosen);
}

// The music's and the effects' volumes heard as they are set.
void ApplyVolumes() {
    SetVolumes(screen.settings.music, screen.settings.effects);
}

// ← (step -1), → (+1) or Enter (step 0) on the chosen entry.
void Change(int step) {
    Settings& settings = screen.settings;
    switch (screen.chosen) {
        case EntryMusic:
        case EntryEffects: {
            int& volume = screen.chosen == EntryMusic ? settings.music : settings.effects;
            const int before = volume;
            volume = step == 0 ? (volume + 1) % (VolumeSteps + 1) : std::clamp(volume + step, 0, VolumeSteps);
            ApplyVolumes();
            if (screen.chosen == EntryEffects && volume != before) {
                PlayEffectSample();
            }
            break;
        }
        case EntryFullScreen: ToggleFullScreen(); break;
        case EntryDefaults:
            settings.music = VolumeSteps;
            settings.effects = VolumeSteps;
            settings.keys = DefaultActionKeys();
            BindActionKeys(settings.keys);
            ApplyVolumes();
            if (WindowFullScreenNow()) {
                ToggleFullScreen();
            }
            break;
        case EntryClose: CloseSettingsScreen(); return;
        default:
            if (step == 0) {
                screen.awaiting = true;
            } else {
                screen.slot = std::clamp(screen.slot + step, 0, 1);
            }
            break;
    }
    Show();
}

// The key awaited for the chosen action: Escape gives up, a key no action
// may take (F1, F11, M, a key the game cannot read) is not taken.
void TakeAwaitedKey(SDL_Scancode scancode) {
    if (scancode != SDL_SCANCODE_ESCAPE) {
        if (DirectInputCodeOf(scancode) == 0 ||
            !GiveKey(screen.settings.keys, screen.chosen - EntryFirstKey, screen.slot, scancode)) {
            return;  // still waiting
        }
        BindActionKeys(screen.settings.keys);
    }
    screen.awaiting = false;
    Show();
}

}  // namespace

void OpenSettingsScreen() {
    if (screen.open) {
        return;
    }
    screen = ScreenState{};
    screen.open = true;
    screen.settings = KeptSettings();
    PauseGameSound(true);
    KeepGamePicture();
    Show();
}

bool SettingsScreenOpen() {
    return screen.open;
}

void SettingsKeyPressed(SDL_Scancode scancode) {
    if (!screen.open) {
        return;
    }
    if (screen.awaiting) {
        TakeAwaitedKey(scancode);
        return;
    }
    switch (scancode) {
        case SettingsScancode:
        case SDL_SCANCODE_ESCAPE: CloseSettingsScreen(); break;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_DOWN:
            screen.chosen = (screen.chosen + (scancode == SDL_SCANCODE_UP ? EntryCount - 1 : 1)) % EntryCount;
            screen.slot = 0;
            Show();
            break;
        case SDL_SCANCODE_LEFT: Change(-1); break;
        case SDL_SCANCODE_RIGHT: Change(1); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: Change(0); break;
        default: break;
    }
}

void SettingsPadPressed(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: SettingsKeyPressed(SDL_SCANCODE_UP); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: SettingsKeyPressed(SDL_SCANCODE_DOWN); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: SettingsKeyPressed(SDL_SCANCODE_LEFT); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: SettingsKeyPressed(SDL_SCANCODE_RIGHT); break;
        case SDL_CONTROLLER_BUTTON_A: SettingsKeyPressed(SDL_SCANCODE_RETURN); break;
        case SDL_CONTROLLER_BUTTON_B: SettingsKeyPressed(SDL_SCANCODE_ESCAPE); break;
        default: break;
    }
}

void RedrawSettingsScreen() {
    if (screen.open) {
        Show();
    }
}

void CloseSettingsScreen() {
    if (!screen.open) {
        return;
    }
    screen.open = false;
    Settings& kept = KeptSettings();
    kept.music = screen.settings.music;
    kept.effects = screen.settings.effects;
    kept.keys = screen.settings.keys;
    StoreKeptSettings();
    RestoreGamePicture();
    PauseGameSound(false);
}

std::vector<std::string> SettingsScreenLines() {
    std::vector<std::string> lines;
    for (int entry = 0; entry < EntryCount; ++entry) {
        lines.push_back(std::string(EntryNames[entry]) + "\t" + ValueOf(entry));
    }
    return lines;
}

}  // namespace sdl
