// Font faces through fontconfig (fonts.h): the game names Windows faces
// ("メイリオ", "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "ＭＳ ゴシック"). fontconfig alone maps such
// names to a Latin face without Japanese glyphs, so each kind of face of the
// table (fonts.cpp) is looked for among installed Japanese families first:
//   メイリオ             -> Noto Sans CJK JP Regular (a clean sans)
//   HGP創英ﾌﾟﾚｾﾞﾝｽEB     -> M PLUS 1 Black (a heavy display face), else Noto Sans CJK JP Bold
//   ＭＳ ゴシック         -> VL Gothic (a gothic like the default of Windows)
// Each candidate is asked of fontconfig with lang=ja and kept only when the
// match really is that family; a name outside the table is asked as it is and
// kept only when the match has Japanese glyphs; the last resort is any
// Japanese sans face (sans-serif:lang=ja).
#include "platform/sdl/draw/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace sdl {
namespace {

struct Candidate {
    const char* family;  // fontconfig family name
    int weight;          // fontconfig weight (FC_WEIGHT_*)
};

// The installed families to try for each kind of face, best first.
std::vector<Candidate> Candidates(FaceKind kind) {
    switch (kind) {
        case FaceKind::Sans: return {{"Noto Sans CJK JP", FC_WEIGHT_REGULAR}, {"VL PGothic", FC_WEIGHT_REGULAR}};
        case FaceKind::Display: return {{"M PLUS 1", FC_WEIGHT_BLACK}, {"Noto Sans CJK JP", FC_WEIGHT_BLACK}};
        case FaceKind::Gothic: return {{"VL Gothic", FC_WEIGHT_REGULAR}, {"Noto Sans Mono CJK JP", FC_WEIGHT_REGULAR}};
        case FaceKind::ProportionalGothic:
            return {{"VL PGothic", FC_WEIGHT_REGULAR}, {"Noto Sans CJK JP", FC_WEIGHT_REGULAR}};
        case FaceKind::Serif: return {{"Noto Serif CJK JP", FC_WEIGHT_REGULAR}};
        case FaceKind::Unknown: break;
    }
    return {};
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

FaceFile FaceOf(FcPattern* font) {
    FaceFile face;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        face.path = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
        face.family = reinterpret_cast<const char*>(family);
    }
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
        face.index = index;
    }
    return face;
}

// True when any family name of the font equals the wanted one.
bool HasFamily(FcPattern* font, const std::string& wanted) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(family)) == Lower(wanted)) {
            return true;
        }
    }
    return false;
}

// True when the font has kana and common kanji.
bool HasJapanese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    for (FcChar32 c : {0x3042u, 0x30A2u, 0x4E00u, 0x65E5u}) {  // あ ア 一 日
        if (!FcCharSetHasChar(charset, c)) {
            return false;
        }
    }
    return true;
}

// fontconfig's best match for a family (may be empty: any family) and weight
// with lang=ja; null when fontconfig has nothing. The caller destroys it.
FcPattern* Match(const char* family, int weight, FcCharSet* charset = nullptr) {
    FcPattern* pattern = FcPatternCreate();
    if (family != nullptr) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (charset != nullptr) {
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return font;
}

// fontconfig's match for the family, kept when it has Japanese glyphs (and,
// with `exactly`, is that family).
FaceFile Matching(const char* family, int weight, bool exactly) {
    FaceFile face;
    if (FcPattern* font = Match(family, weight)) {
        if ((!exactly || HasFamily(font, family)) && HasJapanese(font)) {
            face = FaceOf(font);
        }
        FcPatternDestroy(font);
    }
    return face;
}

}  // namespace

FaceFile FindFace(const std::string& faceName, FaceKind kind, int weight) {
    FcInit();
    for (const Candidate& candidate : Candidates(kind)) {
        if (FaceFile face = Matching(candidate.family, candidate.weight, true); !face.path.empty()) {
            return face;
        }
    }
    if (kind == FaceKind::Unknown && !faceName.empty()) {
        if (FaceFile face = Matching(faceName.c_str(), FC_WEIGHT_REGULAR, false); !face.path.empty()) {
            return face;
        }
    }
    // Last resort: any Japanese sans face at the weight asked for.
    FaceFile face;
    if (FcPattern* font = Match("sans-serif", weight)) {
        face = FaceOf(font);
        FcPatternDestroy(font);
    }
    return face;
}

FaceFile FindCovering(const std::u32string& codePoints, int weight) {
    FcInit();
    FcCharSet* wanted = FcCharSetCreate();
    for (char32_t c : codePoints) {
        FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    }
    // Sorted by closeness to a Japanese sans face of this weight; the first
    // that holds every code point wins.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FaceFile face;
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont; ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetIsSubset(wanted, charset)) {
                face = FaceOf(sorted->fonts[i]);
                break;
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return face;
}

void EndFaceSearch() {
    // Every pattern and font set made here is destroyed already: release
    // fontconfig's own configuration and caches too.
    FcFini();
}

std::string MissingFontsAdvice() {
    return "install fonts-vlgothic or fonts-noto-cjk";
}

}  // namespace sdl
