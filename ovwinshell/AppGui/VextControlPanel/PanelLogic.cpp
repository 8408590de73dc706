/*
 * Window-free arithmetic and texts for the recording panel: each function takes plain values and
 * returns a number or a formatted wide string that the panel's parts put into controls. Frame
 * counts and stepping are computed in int64_t so that ranges near the int32_t limits do not
 * overflow, and each division guards against a zero divisor.
 */
#include "PanelLogic.h"

#include <algorithm>
#include <cwchar>

namespace AppGui::VextPanel {

double SpeedForSlider(int position, double currentSpeed) {
    static constexpr double kMagnitudes[] = {0.25, 0.5, 1.0, 2.0, 4.0};
    // The position is clamped to 1 ... 5 and mapped to index 0 ... 4: position 0 takes 0.25 and
    // position 7 takes 4.0; only a negative current speed makes the result negative.
    const int slot = position < 1 ? 0 : position > 5 ? 4 : position - 1;
    return currentSpeed < 0 ? -kMagnitudes[slot] : kMagnitudes[slot];
}

FilmClock MakeFilmClock(int32_t first, int32_t last, int32_t pretriggerPercent, int32_t framesPerSecond) {
    // A reversed range counts as no frames. Example: first 100, last 199, 25 % gives 100 frames
    // and trigger 100 + 100 x 25 / 100 = 125; at 100 % the trigger is 200, one past the last
    // frame.
    const int64_t frames = last >= first ? int64_t(last) - first + 1 : 0;
    const int64_t percent = pretriggerPercent < 0 ? 0 : pretriggerPercent > 100 ? 100 : pretriggerPercent;
    return {int32_t(first + frames * percent / 100), framesPerSecond > 0 ? framesPerSecond : 0};
}

TriggerTime TimeFromTrigger(const FilmClock& clock, int32_t frame) {
    if (clock.framesPerSecond <= 0) return {};
    // Example: 30 fps, trigger 125, frame 128 gives 3 x 1e6 / 30 = 100000 µs, shown as "100.000"
    // milliseconds; frame 125 gives "0" microseconds.
    const double microseconds = double(int64_t(frame) - clock.triggerFrame) * 1e6 / clock.framesPerSecond;
    wchar_t text[32];
    const bool milliseconds = microseconds >= 1000 || microseconds <= -1000;
    if (milliseconds)
        std::swprintf(text, 32, L"%.3f", microseconds / 1000);
    else
        std::swprintf(text, 32, L"%.0f", microseconds);
    return {text, milliseconds};
}

int32_t SteppedFrame(int32_t current, int step, int32_t minimum, int32_t maximum) {
    // Summed in 64 bits, so stepping from INT32_MAX does not overflow before the wrap test; at the
    // maximum, +1 returns the minimum.
    const int64_t next = int64_t(current) + step;
    if (next < minimum) return maximum;
    if (next > maximum) return minimum;
    return int32_t(next);
}

Levels PushedLevels(int black, int white, bool whiteMoved, int minimum, int maximum) {
    // Example with minimum 0: black 10 and white 10 after white moved give black 9; black 0 and
    // white 0 after white moved give white 1, since black cannot go below the minimum.
    if (black < white) return {black, white};
    if (whiteMoved) {
        if (white - 1 < minimum)
            white = minimum + 1;
        else
            black = white - 1;
    } else {
        if (black + 1 > maximum)
            black = maximum - 1;
        else
            white = black + 1;
    }
    return {black, white};
}

std::wstring AvailableFramesText(int32_t totalFrames, int32_t multiplier, int32_t framesPerSecond) {
    // Example: 11 total frames, multiplier 4, 25 fps give 40 frames and 1.60 s; a zero rate
    // divides by 1.
    const int32_t frames = totalFrames < 1 ? 0 : (totalFrames - 1) * multiplier;
    const double seconds = double(frames) / (framesPerSecond ? framesPerSecond : 1);
    wchar_t text[160];
    std::swprintf(text, 160, L" Доступно для записи: %d кадров (Время: %-6.2fсек.)", frames, seconds);
    return text;
}

std::wstring RecordingStateText(int32_t first, int32_t last) {
    wchar_t text[100];
    std::swprintf(text, 100, L"Состояние ввода: Min %d, Max %d", first, last);
    return text;
}

int32_t RateDependentValue(int32_t periodMicroseconds) {
    // Example: a period of 1000 µs gives 200 + 5 = 205; a zero period counts as 1, and a result
    // below 1 becomes 1.
    const int32_t value = 200000 / (periodMicroseconds ? periodMicroseconds : 1) + 5;
    return value < 1 ? 1 : value;
}

int32_t TriggerFrame(int32_t first, int32_t last, int32_t percent) {
    // The clamp pulls the one-past-the-end trigger of a 100 % pre-trigger back to last; with last
    // below first it gives first.
    return std::clamp(MakeFilmClock(first, last, percent, 0).triggerFrame, first, std::max(first, last));
}

float GammaForSlider(int position) { return float(position) * 0.2f; }

std::wstring GammaText(int position) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%3.1f", double(GammaForSlider(position)));
    return text;
}

std::wstring NormalisedFilmName(const std::wstring& text, bool avi) {
    if (text.empty()) return text;
    // The first "." of the file's own name: a folder with a dot in its name stays whole.
    const size_t slash = text.find_last_of(L"\\/");
    // Example: "C:\\films.v2\\take.1.raw" becomes "C:\\films.v2\\take", or
    // "C:\\films.v2\\take.avi" for AVI; a name without a dot is kept whole because substr stops at
    // npos.
    const size_t dot = text.find(L'.', slash == std::wstring::npos ? 0 : slash + 1);
    std::wstring name = text.substr(0, dot);
    if (avi) name += L".avi";
    return name;
}

std::wstring FilmPathIn(const std::wstring& folder, const std::wstring& name) {
    // A name is full when its second character is ':' or it starts with a slash. Example:
    // "clip.avi" in "D:\\cap" gives "D:\\cap\\clip.avi"; with an empty folder the name is returned
    // as it is.
    const bool full = (name.size() >= 2 && name[1] == L':') || (!name.empty() && (name[0] == L'\\' || name[0] == L'/'));
    if (full || folder.empty()) return name;
    const bool separated = folder.back() == L'\\' || folder.back() == L'/';
    return folder + (separated ? L"" : L"\\") + name;
}

}  // namespace AppGui::VextPanel
