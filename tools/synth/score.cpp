// Parser of the score notation: directives (#), instruments (@) and
// track lines whose first word names the track and whose rest is MML.
#include "tools/synth/score.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace synth {
namespace {

// Turns score text into a Score of settings, instruments and timed notes. ParseScore strips
// comments and indentation, sorts lines by their first character, applies directives and
// instruments at once and gathers the text of each track. Only when all lines are read does a
// TrackParser walk each track, so tempo and instruments may stand below the tracks that use them.
// The parsers append to one shared note list and record how long their tracks last, which gives
// the score's length and the loop check. Bad input ends the parse with a ScoreError at the first
// problem found.
constexpr long kWholeTicks = 384;   // so a quarter note is 96 ticks
// Bounds of a score, so that a mistyped repeat count or nesting cannot make
// the synthesiser run for hours or fill the memory.
constexpr double kMaxTrackSeconds = 600.0;
constexpr long kMaxCommands = 1000000;  // commands of a track, repeats unfolded

// The MML text of one track, every character with the place it came from.
struct TrackSource {
    std::string text;
    // Has one entry for each character of text, so an index into text also finds its place here.
    std::vector<std::pair<int, int>> where;  // line, column (1-based)
};

std::string Where(const std::string& name, int line, int column) {
    std::ostringstream out;
    out << name << ':' << line << ':' << column << ": ";
    return out.str();
}

double ParseNumber(const std::string& token, const std::string& what, const std::string& prefix) {
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end at the x and is
    // refused. An empty token leaves end at the terminator and needs its own test; "inf", "nan"
    // and overflow fail isfinite.
    if (token.empty() || *end != '\0' || !std::isfinite(value)) {
        throw ScoreError(prefix + what + " needs a number, not '" + token + "'");
    }
    return value;
}

// A number that must lie between low and high.
double ParseRanged(const std::string& token, const std::string& what, double low, double high,
                   const std::string& prefix) {
    const double value = ParseNumber(token, what, prefix);
    if (!(value >= low && value <= high)) {
        std::ostringstream why;
        why << prefix << what << " takes " << low << " to " << high << ", not " << token;
        throw ScoreError(why.str());
    }
    return value;
}

Wave ParseWave(const std::string& word, const std::string& prefix) {
    if (word == "sine") return Wave::Sine;
    if (word == "triangle") return Wave::Triangle;
    if (word == "saw") return Wave::Saw;
    if (word == "pulse") return Wave::Pulse;
    if (word == "noise") return Wave::Noise;
    throw ScoreError(prefix + "unknown waveform '" + word +
                     "' (sine, triangle, saw, pulse or noise)");
}

// "@3 pulse duty=25 a=2 d=90 s=60 r=80 lp=4000"
void ParseInstrument(const std::string& line, const std::string& prefix, Score& score) {
    // Skips the '@'. A missing number or waveform stays an empty word, which the checks below
    // refuse.
    std::istringstream in(line.substr(1));
    std::string number, wave;
    in >> number >> wave;
    const double id = ParseRanged(number, "an instrument", 0, 999, prefix);
    // The number is read as a double, so 2.5 passes the range and must be stopped before the cast
    // cuts it to 2.
    if (id != std::floor(id)) {
        throw ScoreError(prefix + "an instrument number is a whole number");
    }
    Instrument inst;
    inst.wave = ParseWave(wave, prefix);
    std::string pair;
    while (in >> pair) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) {
            throw ScoreError(prefix + "expected key=value, not '" + pair + "'");
        }
        const std::string key = pair.substr(0, eq);
        const std::string value = pair.substr(eq + 1);
        auto ranged = [&](double low, double high) {
            return ParseRanged(value, "'" + key + "'", low, high, prefix);
        };
        // duty and s are written as percentages and kept as fractions: duty=25 is stored as 0.25.
        if (key == "duty") inst.duty = ranged(0, 100) / 100.0;
        else if (key == "a") inst.attackMs = ranged(0, 10000);
        else if (key == "d") inst.decayMs = ranged(0, 10000);
        else if (key == "s") inst.sustain = ranged(0, 100) / 100.0;
        else if (key == "r") inst.releaseMs = ranged(0, 10000);
        else if (key == "lp") inst.lowpassHz = ranged(0, 100000);
        else if (key == "hp") inst.highpassHz = ranged(0, 100000);
        else if (key == "bend") inst.bendSemis = ranged(-48, 48);
        else if (key == "bendms") inst.bendMs = ranged(0, 10000);
        else if (key == "vib") inst.vibratoHz = ranged(0, 100);
        else if (key == "gain") inst.gain = ranged(0, 10);
        else throw ScoreError(prefix + "unknown instrument setting '" + key + "'");
    }
    // Stored only once the whole line has been accepted. A later line with the same number
    // replaces this one for all tracks, since tracks are parsed afterwards.
    score.instruments[static_cast<int>(id)] = inst;
}

// The tempo goes to the caller's variable rather than into the score, because it is only the
// starting tempo handed to each track; the last #tempo wins.
void ParseDirective(const std::string& line, const std::string& prefix, Score& score,
                    double& tempo) {
    std::istringstream in(line.substr(1));
    std::string word, value;
    in >> word >> value;
    if (word == "loop") {
        score.loop = true;
    } else if (word == "gain") {
        score.gain = ParseRanged(value, "#gain", 0, 10, prefix);
    } else if (word == "tempo") {
        tempo = ParseNumber(value, "#tempo", prefix);
        if (tempo < 20 || tempo > 400) throw ScoreError(prefix + "a tempo lies between 20 and 400");
    } else {
        throw ScoreError(prefix + "unknown directive '#" + word + "' (#loop, #gain or #tempo)");
    }
}

// Reads the MML of one track into notes.
class TrackParser {
public:
    // Holds references to all but the tempo, so the other arguments must outlive the parser. The
    // copied tempo lets a 't' command change this track alone.
    TrackParser(const std::string& name, const TrackSource& src, const std::string& sourceName,
                double tempo, Score& score)
        : name_(name), src_(src), sourceName_(sourceName), tempo_(tempo), score_(score) {}

    // Meant for one call per parser, since the position, clock and settings are not reset.
    void Run() {
        Parse(0, src_.text.size());
        if (tieOpen_) Fail(src_.text.size() - 1, "the track ends inside a tie");
        score_.trackSeconds[name_] = seconds_;
    }

private:
    [[noreturn]] void Fail(std::size_t at, const std::string& why) const {
        // An index past the end is moved back to the last character, so a command cut off by the
        // end of the track still gets a place.
        const auto& [line, column] = src_.where[std::min(at, src_.where.size() - 1)];
        throw ScoreError(Where(sourceName_, line, column) + why);
    }

    // False past the end, so callers may test any index. The cast is needed because isdigit is
    // undefined for negative char values.
    bool Digit(std::size_t i) const {
        return i < src_.text.size() && std::isdigit(static_cast<unsigned char>(src_.text[i]));
    }

    // A whole number at i (with a sign when allowed); i moves past it.
    long Number(std::size_t& i, bool signedValue, char command) const {
        bool negative = false;
        const std::size_t start = i;
        if (signedValue && i < src_.text.size() && (src_.text[i] == '-' || src_.text[i] == '+')) {
            negative = src_.text[i] == '-';
            ++i;
        }
        if (!Digit(i)) Fail(start, std::string("expected a number after '") + command + "'");
        long value = 0;
        while (Digit(i)) {
            value = value * 10 + (src_.text[i] - '0');
            // Tested after each digit, so value never exceeds 1,000,009 and cannot overflow a
            // long.
            if (value > 100000) Fail(start, "number too large");
            ++i;
        }
        return negative ? -value : value;
    }

    long Ranged(std::size_t& i, bool signedValue, char command, long low, long high) const {
        // Number moves i, so the start is kept to make a range error point at the number itself.
        const std::size_t start = i;
        const long v = Number(i, signedValue, command);
        if (v < low || v > high) {
            std::ostringstream why;
            why << "'" << command << "' takes " << low << " to " << high << ", not " << v;
            Fail(start, why.str());
        }
        return v;
    }

    // An optional length (1, 2, 4, 8, 16, 3, 6, 12 ...) and dots, in ticks.
    long Length(std::size_t& i) const {
        // Without a digit the default length holds, and dots still apply to it: after l8, "c."
        // lasts 48 + 24 = 72 ticks.
        long ticks = defaultTicks_;
        if (Digit(i)) {
            const std::size_t start = i;
            const long n = Number(i, false, 'l');
            // Only divisors of 384 give whole ticks: 3 gives 128 and 16 gives 24, but 5 is
            // refused.
            if (n <= 0 || kWholeTicks % n != 0) {
                Fail(start, "length " + std::to_string(n) + " is not a division of a whole note");
            }
            ticks = kWholeTicks / n;
        }
        long part = ticks;
        while (i < src_.text.size() && src_.text[i] == '.') {
            // Each dot adds half of the part before it: "4.." is 96 + 48 + 24 = 168 ticks. An odd
            // part cannot be halved, so length 128, which is 3 ticks, takes no dot.
            if (part % 2 != 0) Fail(i, "too many dots for this length");
            part /= 2;
            ticks += part;
            ++i;
        }
        return ticks;
    }

    // Moves the tick and second clocks together. At tempo 120 a quarter of 96 ticks adds 0.5 s.
    // Seconds are summed at the tempo in force, so a later 't' leaves earlier times alone.
    void Advance(long ticks, std::size_t at) {
        ticks_ += ticks;
        seconds_ += static_cast<double>(ticks) * 60.0 / (tempo_ * 96.0);
        if (seconds_ > kMaxTrackSeconds) Fail(at, "the track lasts over 10 minutes");
    }

    double Seconds(long ticks) const { return static_cast<double>(ticks) * 60.0 / (tempo_ * 96.0); }

    // Lengthens the last note instead of adding one, so it keeps its first volume, gate and
    // instrument. Needs a valid lastNote_. The added part is timed at the current tempo, which may
    // differ from the note's own.
    void Extend(long ticks, std::size_t at) {
        Note& last = score_.notes[lastNote_];
        last.lengthTicks += ticks;
        last.lengthSec += Seconds(ticks);
        Advance(ticks, at);
    }

    void NoteAt(std::size_t& i) {
        static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        const std::size_t start = i;
        // Octaves begin at c, so o4 c is 12 * 5 + 0 = 60 and o4 a is 69, the 440 Hz of MidiToHz.
        int midi = 12 * (octave_ + 1) + kSemitone[src_.text[i] - 'a'] + transpose_;
        ++i;
        // Signs add up, so "c++" is two semitones higher. The range is tested after signs and
        // transposition.
        while (i < src_.text.size() && (src_.text[i] == '+' || src_.text[i] == '#' || src_.text[i] == '-')) {
            midi += src_.text[i] == '-' ? -1 : 1;
            ++i;
        }
        if (midi < 0 || midi > 127) Fail(start, "note out of range (octave " + std::to_string(octave_) + ")");
        const long ticks = Length(i);
        // An open tie implies a valid lastNote_, because '&' demands one and a rest is refused
        // while the tie is open. The final pitches are compared, so c+ may be tied to d-.
        if (tieOpen_) {
            tieOpen_ = false;
            if (score_.notes[lastNote_].midi != midi) Fail(start, "a tie joins two notes of the same pitch");
            Extend(ticks, start);
            return;
        }
        // Checked when a note sounds rather than at '@', which also covers a track that never
        // chooses an instrument and keeps the default 1.
        if (score_.instruments.count(instrument_) == 0) {
            Fail(start, "instrument @" + std::to_string(instrument_) + " is not defined");
        }
        Note note;
        note.track = name_;
        note.midi = midi;
        note.startTick = ticks_;
        note.lengthTicks = ticks;
        note.startSec = seconds_;
        note.lengthSec = Seconds(ticks);
        // Command values become fractions here: the default q7 gives 0.875, the default v12 gives
        // 0.8 and p-100 gives -1.
        note.gate = gate_ / 8.0;
        note.volume = volume_ / 15.0;
        note.pan = pan_ / 100.0;
        note.slideSemis = slide_;
        note.vibratoCents = vibrato_;
        note.instrument = instrument_;
        // Follows from the note's position in the score, so it differs from note to note yet is
        // the same on each run.
        note.seed = static_cast<unsigned>(score_.notes.size() + 1);
        score_.notes.push_back(note);
        // An index is kept, not a pointer, since a later push_back may move the notes.
        lastNote_ = static_cast<long>(score_.notes.size()) - 1;
        Advance(ticks, start);
    }

    // Index just past the ']' that closes the '[' at open.
    std::size_t Closing(std::size_t open, std::size_t end) const {
        int depth = 0;
        for (std::size_t j = open; j < end; ++j) {
            if (src_.text[j] == '[') ++depth;
            // j is the bracket itself; Parse adds one to reach what follows it. Nested pairs only
            // raise and lower depth.
            if (src_.text[j] == ']' && --depth == 0) return j;
        }
        Fail(open, "'[' without its ']'");
    }

    // Runs the commands from i up to end and calls itself for each pass of a repeat. Settings are
    // not restored between passes: from octave 4, "[c>]3" plays c in octaves 4, 5 and 6 and leaves
    // the track in octave 7.
    void Parse(std::size_t i, std::size_t end) {
        while (i < end) {
            const char c = src_.text[i];
            const std::size_t at = i;
            // Counted before blanks and bar lines are skipped, so they use up the limit too.
            if (++commands_ > kMaxCommands) Fail(at, "the repeats unfold to over a million commands");
            if (std::isspace(static_cast<unsigned char>(c)) || c == '|') { ++i; continue; }
            if (c >= 'a' && c <= 'g') { NoteAt(i); continue; }
            ++i;
            switch (c) {
            case 'r': {
                if (tieOpen_) Fail(at, "a tie cannot lead into a rest");
                // Forgets the note, so that a '&' after the rest is refused.
                lastNote_ = -1;
                Advance(Length(i), at);
                break;
            }
            case '&':
                if (lastNote_ < 0) Fail(at, "a tie needs a note before it");
                while (i < end && src_.text[i] == ' ') ++i;
                // A length after '&' extends the note at once: "c4&8" lasts 96 + 48 = 144 ticks.
                // Otherwise the next note must complete the tie, and setting commands may stand
                // between.
                if (Digit(i)) Extend(Length(i), at);
                else tieOpen_ = true;
                break;
            case 'o': octave_ = static_cast<int>(Ranged(i, false, 'o', 0, 9)); break;
            case '<': if (--octave_ < 0) Fail(at, "octave below 0"); break;
            case '>': if (++octave_ > 9) Fail(at, "octave above 9"); break;
            case 'l': {
                // Length would accept a missing number, so it is demanded here. Dots count as
                // well: "l4." makes the default 144 ticks.
                if (!Digit(i)) Fail(at, "expected a number after 'l'");
                const long saved = defaultTicks_;
                defaultTicks_ = kWholeTicks;  // so Length reads the plain number
                const long ticks = Length(i);
                defaultTicks_ = ticks > 0 ? ticks : saved;
                break;
            }
            case 't': tempo_ = static_cast<double>(Ranged(i, false, 't', 20, 400)); break;
            case 'v': volume_ = static_cast<double>(Ranged(i, false, 'v', 0, 15)); break;
            case 'q': gate_ = static_cast<double>(Ranged(i, false, 'q', 1, 8)); break;
            case 'p': pan_ = static_cast<double>(Ranged(i, true, 'p', -100, 100)); break;
            case 's': slide_ = static_cast<double>(Ranged(i, true, 's', -48, 48)); break;
            case 'y': vibrato_ = static_cast<double>(Ranged(i, false, 'y', 0, 1200)); break;
            case 'k': transpose_ = static_cast<int>(Ranged(i, true, 'k', -48, 48)); break;
            case '@': instrument_ = static_cast<int>(Ranged(i, false, '@', 0, 999)); break;
            case '[': {
                const std::size_t close = Closing(at, end);
                std::size_t after = close + 1;
                // The count must follow the bracket directly; without one the body is played
                // twice.
                const long times = Digit(after) ? Ranged(after, false, ']', 1, 64) : 2;
                for (long k = 0; k < times; ++k) {
                    // Passes are counted as well as commands, since an empty body runs no commands
                    // and nested empty repeats would otherwise slip past the limit.
                    if (++commands_ > kMaxCommands) Fail(at, "the repeats unfold to over a million commands");
                    Parse(at + 1, close);
                }
                i = after;
                break;
            }
            // A matched ']' is jumped over by the '[' case and lies outside the nested range, so
            // one met here has no partner.
            case ']': Fail(at, "']' without its '['");
            default: Fail(at, std::string("unknown command '") + c + "'");
            }
        }
    }

    const std::string& name_;
    const TrackSource& src_;
    const std::string& sourceName_;
    double tempo_;
    Score& score_;
    // From here on, the state each track starts with: octave 4, quarter notes, centred, no
    // transposition.
    int octave_ = 4;
    long defaultTicks_ = 96;
    double volume_ = 12.0;
    double gate_ = 7.0;
    double pan_ = 0.0;
    double slide_ = 0.0;
    double vibrato_ = 0.0;
    int transpose_ = 0;
    int instrument_ = 1;
    long ticks_ = 0;
    // Kept beside ticks_ because the tempo can change, so seconds cannot be worked out from the
    // tick count alone.
    double seconds_ = 0.0;
    // Index in score_.notes of the note a tie may extend; -1 at the start and after a rest.
    long lastNote_ = -1;
    // Set by a '&' without a length and cleared by the next note; a rest or the end of the track
    // is an error while it is set.
    bool tieOpen_ = false;
    long commands_ = 0;  // commands and repeat passes so far, repeats unfolded
};

}  // namespace

// Twelve semitones double the frequency: 69 gives 440 Hz and 81 gives 880. Fractions are allowed
// for pitches between keys.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Score ParseScore(std::string_view text, const std::string& sourceName) {
    Score score;
    double tempo = 120.0;
    // Keeps the tracks in order of first appearance, which sets the order of the notes and so
    // their seeds; the map would sort by name.
    std::vector<std::string> order;
    std::map<std::string, TrackSource> tracks;
    std::map<std::string, int> firstLine;

    int lineNo = 0;
    std::size_t pos = 0;
    // The equal case lets empty text or a final newline yield one last empty line, which is
    // skipped. At the last line eol is the text size, so pos passes it and the loop ends.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string line(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;
        // Comments go before trailing blanks are trimmed, so blanks in front of the ';' vanish
        // too.
        if (const auto semi = line.find(';'); semi != std::string::npos) line.erase(semi);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        std::size_t indent = 0;
        while (indent < line.size() && std::isspace(static_cast<unsigned char>(line[indent]))) ++indent;
        line.erase(0, indent);
        if (line.empty()) continue;
        const std::string prefix = Where(sourceName, lineNo, 1);
        const char first = line[0];
        if (first == '#') {
            ParseDirective(line, prefix, score, tempo);
        } else if (first == '@') {
            ParseInstrument(line, prefix, score);
        } else if (first >= 'A' && first <= 'Z') {
            // The name takes all letters and digits that follow, so "A cde" is track A but "Acde"
            // is a track of its own without notes.
            std::size_t n = 0;
            while (n < line.size() && std::isalnum(static_cast<unsigned char>(line[n]))) ++n;
            const std::string name = line.substr(0, n);
            if (tracks.count(name) == 0) {
                order.push_back(name);
                firstLine[name] = lineNo;
            }
            // Lines with the same name continue one track, so octave, length and other settings
            // carry over.
            TrackSource& src = tracks[name];
            for (std::size_t c = n; c < line.size(); ++c) {
                src.text.push_back(line[c]);
                // Adds back the removed indent and counts from 1: with indent 2, index 3 is column
                // 6.
                src.where.emplace_back(lineNo, static_cast<int>(indent + c + 1));
            }
            // The blank keeps lines apart, so "c1" followed by a line starting with 6 is not read
            // as c16. It also means a track's text is never empty, which Run and Fail rely on.
            src.text.push_back(' ');
            src.where.emplace_back(lineNo, static_cast<int>(indent + line.size() + 1));
        } else {
            throw ScoreError(prefix + "a line starts with #, @, ; or a track name in capitals");
        }
    }

    for (const std::string& name : order) {
        TrackParser(name, tracks[name], sourceName, tempo, score).Run();
    }
    if (score.notes.empty()) throw ScoreError(sourceName + ": the score has no notes");
    for (const auto& [name, seconds] : score.trackSeconds) {
        score.lengthSec = std::max(score.lengthSec, seconds);
    }
    if (score.loop) {
        for (const auto& [name, seconds] : score.trackSeconds) {
            // Lengths are sums of rounded doubles, so tracks of equal length but different notes
            // can differ slightly; the tolerance absorbs that.
            if (std::abs(seconds - score.lengthSec) > 1e-6) {
                std::ostringstream why;
                why << Where(sourceName, firstLine[name], 1) << "track " << name << " lasts "
                    << seconds << " s but the longest lasts " << score.lengthSec
                    << " s; the tracks of a looping score must end together";
                throw ScoreError(why.str());
            }
        }
    }
    return score;
}

}  // namespace synth
