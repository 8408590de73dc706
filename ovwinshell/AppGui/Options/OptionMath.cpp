/*
 * Integer helpers the option holders call for their controls. No window or camera is touched, so
 * each result follows from the arguments alone.
 */
#include "OptionMath.h"

#include <algorithm>
#include <cctype>

namespace AppGui::Options {

std::vector<int64_t> TrackValueList(int64_t maximum, int trackWidth) {
    const int d = trackWidth / 4;
    std::vector<int64_t> entries;
    if (d <= 0) return entries;
    entries.reserve(size_t(d) * 2);
    const int64_t quarter = maximum / 4;
    const int64_t lowStep = quarter / d;
    // Maximum 1000 and width 16 give d 4, quarter 250 and lowStep 62, so the entries are 0, 62 and
    // 124, then the last is set to 250. The high segment, with step 187, gives 250, 437, 624 and
    // then 1000. Setting each segment's last entry makes up for what the integer steps cut off.
    for (int i = 0; i < d; ++i) entries.push_back(std::min(quarter, int64_t(i) * lowStep));
    entries.back() = quarter;
    const int64_t highStep = (maximum - quarter) / d;
    for (int i = 0; i < d; ++i) entries.push_back(std::min(maximum, quarter + int64_t(i) * highStep));
    entries.back() = maximum;
    return entries;
}

int TrackPositionOf(const std::vector<int64_t>& entries, int64_t value) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] >= value) return int(i);
    return entries.empty() ? 0 : int(entries.size()) - 1;
}

int64_t ParseClamped(const std::string& text, int64_t minimum, int64_t maximum) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Once another digit could pass INT64_MAX, the rest are skipped and the result is
        // INT64_MAX, negated for a minus sign.
        if (value > (INT64_MAX - 9) / 10) overflow = true;
        if (!overflow) value = value * 10 + (text[i] - '0');
    }
    if (overflow) value = INT64_MAX;
    if (negative) value = -value;
    return std::clamp(value, minimum, maximum);
}

bool TakenAsTyped(const std::string& text, int64_t value) {
    size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    if (text[first] == '+') ++first;
    // The texts themselves are compared, so "+0042" against 42 fails: the parse dropped the
    // leading zeros.
    return first <= last && text.substr(first, last - first + 1) == std::to_string(value);
}

// Maximum 1000, size 600 and k 2 give 400.
uint32_t CentredOffset(uint32_t maximum, uint32_t size, uint32_t k) { return ((maximum - size) * k) / 2; }

int DigitalGainMaximum(bool hasOption, int32_t optionValue) {
    if (!hasOption) return 8;
    switch (optionValue) {
        case 14:
            return 1;
        case 15:
            return 2;
        case 16:
            return 4;
        case 17:
            return 8;
        case 18:
            return 10;
        case 19:
            return 12;
        case 20:
            return 16;
        default:
            // Values 14 to 20 map through the table, so 17 gives 8; any other value is its own
            // maximum, so 5 gives 5.
            return optionValue;
    }
}

int BinningIndex(int factor) {
    int index = 0;
    while (index < 3 && (2 << index) <= factor) ++index;
    return index;
}

int BinningFactor(int index) { return 1 << std::clamp(index, 0, 3); }

int WorkModeFromSync(int32_t syncValue) {
    switch (syncValue) {
        case 4:
            return 1;
        case 5:
            return 2;
        case 6:
            return 0;
        default:
            return -1;
    }
}

int32_t SyncFromWorkMode(int mode) {
    switch (mode) {
        case 0:
            return 6;
        case 1:
            return 4;
        case 2:
        // Modes 2 and 3 share value 5, which WorkModeFromSync maps back to 2.
        case 3:
            return 5;
        default:
            return -1;
    }
}

}  // namespace AppGui::Options
