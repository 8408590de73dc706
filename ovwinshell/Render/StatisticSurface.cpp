/*
 * Draws frame statistics and a histogram as text and bars onto a DirectDraw surface, for the
 * renderer's drawing pass. Draw is the entry point: it checks the window's client size against the
 * image, then fills, computes statistics, draws the histogram and writes the text, all under the
 * surface lock. The GUI thread's setters and getters take the same lock. The previous frame's
 * samples stay per surface, while the previous mean and the first-picture flag are shared by every
 * statistic surface in the process.
 */
#include "StatisticSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "Render/RenderMessages.h"

namespace Render {

namespace {

// Shared by every statistic surface of the process. Both are touched only
// inside Draw, which runs on the acquisition worker under the renderer lock.
double previousMean = 0.0;
// Armed by every resize request: the next drawn picture starts from white.
bool firstPictureMark = false;

// The digit font's text of a value: printf formatting, which only produces
// characters below 128, widened character by character.
std::wstring Printed(const char* format, double value) {
    // A value whose printed text exceeds 255 characters is cut by snprintf, not overflowed.
    char narrow[256];
    std::snprintf(narrow, sizeof narrow, format, value);
    return std::wstring(narrow, narrow + std::strlen(narrow));
}

// Sixteen characters hold any int, sign included, so the bin number is never cut.
std::wstring PrintedIndex(uint32_t index) {
    char narrow[16];
    std::snprintf(narrow, sizeof narrow, "%d", int(index));
    return std::wstring(narrow, narrow + std::strlen(narrow));
}

}  // namespace

const wchar_t* const StatisticSurface::kLabels[kLines] = {L"СКО", L"СКОсПорогом", L"Среднее", L"СреднееРазн.",
                                                          L"ДинДиапазон"};

StatisticSurface::StatisticSurface(HWND window) : Surface(window) {}

StatisticSurface::~StatisticSurface() = default;

double StatisticSurface::PreviousMean() { return previousMean; }

// Both glyph fonts are built before the image. If either fails, both are cleared and the image is
// released, so Draw's check below refuses to draw until a later Create succeeds.
bool StatisticSurface::Create(IDirectDraw7* directDraw, uint32_t width, uint32_t height) {
    CritSecLock guard(lock_);
    if (!labelFont_.Build(directDraw, kLabelFirst, kLabelLast) ||
        !digitFont_.Build(directDraw, kDigitFirst, kDigitLast)) {
        labelFont_.Clear();
        digitFont_.Clear();
        if (surface_) surface_->Release();  // no image without its fonts
        surface_ = nullptr;
        return false;
    }
    return Surface::Create(directDraw, width, height);
}

// Returns false when nothing was drawn, so the renderer skips presenting this surface for that
// frame.
bool StatisticSurface::Draw(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    CritSecLock guard(lock_);
    RECT client{};
    GetClientRect(window_, &client);
    const uint32_t clientWidth = uint32_t(std::max<LONG>(client.right - client.left, 0));
    const uint32_t clientHeight = uint32_t(std::max<LONG>(client.bottom - client.top, 0));
    // A client area that no longer matches the image asks the window for a new size. A 640×480
    // client packs into wParam as 480 << 16 | 640 = 0x01E00280. The frame is skipped until
    // ResizeSurface recreates the image.
    if (clientWidth != width_ || clientHeight != height_) {
        const WPARAM size = WPARAM((clientHeight & 0xFFFF) << 16 | (clientWidth & 0xFFFF));
        SendNotifyMessageW(window_, UWM_FRAME_SIZE, size, reinterpret_cast<LPARAM>(static_cast<Surface*>(this)));
        firstPictureMark = true;
        return false;
    }
    if (!surface_ || !labelFont_.Built() || !digitFont_.Built()) return false;
    // Set by a resize of any statistic surface, so the next surface that draws, whichever it is,
    // starts from a full background fill.
    if (firstPictureMark) {
        FillRetrying(kStatisticsBackground);
        firstPictureMark = false;
    }
    // With keep-picture on, bars and text pile up over the earlier frames instead of being
    // cleared.
    if (!keepPicture_) Fill(kStatisticsBackground);
    if (samples && statisticsOn_) ComputeStatistics(samples, width, height, layout);
    // The saturation shown in the text changes only on frames whose statistics were computed, so
    // it stays in step with the numbers.
    if (samples && statisticsOn_) lastSaturation_ = saturation_;
    if (samples && histogramOn_) DrawHistogram(samples, width, height, layout);
    // The text goes last, on white boxes, so that no bar covers it.
    if (samples && statisticsOn_) DrawStatisticsText();
    return true;
}

// After the widest label: "СреднееРазн." is wider than "ДинДиапазон" in most
// fonts, and a column after the latter ran into its value.
int32_t StatisticSurface::ValueColumn() const {
    // Five pixels past the widest label. The value column is the same for every line.
    int32_t widest = 0;
    for (const wchar_t* label : kLabels) widest = std::max(widest, labelFont_.Measure(label));
    return widest + 5;
}

void StatisticSurface::ComputeStatistics(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    // The first frame, and every frame of another size in bytes, is compared with itself.
    const uint64_t count = Kernels::FrameSampleCount(width, height, layout);
    // A frame with another sample count replaces the kept copy with itself. Its difference to the
    // previous frame then starts from zero instead of reading past the old buffer.
    if (previous_.size() != count) previous_.assign(samples, samples + count);
    last_ =
        Kernels::ComputeFrameStatistics(samples, previous_.data(), width, height, layout, shift_, mask_, previousMean);
    // The shared mean is handed in before it is overwritten, so with two statistic surfaces each
    // sees the other's last mean.
    previousMean = last_.mean;
    if (count) std::memcpy(previous_.data(), samples, size_t(count) * sizeof(uint16_t));
}

// Line n sits at n times the digit font's height, and the labels use that spacing too. The
// saturation line, when on, becomes the extra line after the statistics.
void StatisticSurface::DrawStatisticsText() {
    const double values[kLines] = {last_.deviation, last_.thresholdDeviation, last_.mean, last_.meanDifference,
                                   last_.dynamicRange};
    const int32_t lineHeight = digitFont_.TextHeight();
    const int32_t valueX = ValueColumn();
    for (int line = 0; line < kLines; ++line) {
        const int32_t y = line * lineHeight;
        FillWhite(2, y, 2 + labelFont_.Measure(kLabels[line]), y + lineHeight);
        labelFont_.Draw(surface_, 2, y, kLabels[line]);
        // Left-justified to 16 characters with four decimals: 12.5 prints as "12.5000" followed by
        // nine spaces.
        const std::wstring text = Printed("%-16.4f", values[line]);
        FillWhite(valueX, y, valueX + digitFont_.Measure(text), y + lineHeight);
        digitFont_.Draw(surface_, valueX, y, text);
    }
    if (!lastSaturation_.on) return;
    const int32_t y = kLines * lineHeight;
    FillWhite(2, y, 2 + labelFont_.Measure(kSaturationLabel), y + lineHeight);
    labelFont_.Draw(surface_, 2, y, kSaturationLabel);
    const std::string narrow = lastSaturation_.CountAndShare();
    const std::wstring text(narrow.begin(), narrow.end());
    FillWhite(valueX, y, valueX + digitFont_.Measure(text), y + lineHeight);
    digitFont_.Draw(surface_, valueX, y, text);
}

// The bins and the reference are updated even when the image cannot be locked, so the getters
// still see this frame.
void StatisticSurface::DrawHistogram(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout) {
    Kernels::CountHistogramBins(samples, width, height, layout, shift_, binCount_, bins_.data(), raw_.data(),
                                spare_.data());
    reference_ = Kernels::FindHistogramReference(bins_.data(), binCount_);

    // Clamped so the conversion to int32 cannot turn negative.
    const int32_t imageWidth = int32_t(std::min<uint32_t>(width_, INT32_MAX));
    const int32_t baseline = Kernels::HistogramBaseline(height_);
    const float scale = Kernels::HistogramScale(reference_.reference, baseline, normalise_ != 0);
    if (!Lock()) return;
    DrawLine(0, baseline, std::max(imageWidth - 1, 0), baseline, kHistogramTick);
    std::vector<std::pair<int32_t, uint32_t>> labels;  // (column, bin) of the ticks
    for (int32_t x = 0; x < imageWidth; ++x) {
        // Column x shows bin scroll_ + x. Columns past the last bin draw only their tick lines, so
        // the scale continues across the empty part.
        const uint64_t bin = uint64_t(scroll_) + uint32_t(x);
        const bool tick = bin % Kernels::kHistogramTickSpacing == 0;
        if (bin < binCount_) {
            const int32_t top = Kernels::HistogramBarTop(bins_[size_t(bin)], scale, baseline);
            if (tick) DrawLine(x, top, x, 2, kHistogramTickLine);
            DrawLine(x, baseline, x, top, tick ? kHistogramTick : kHistogramBar);
        } else if (tick) {
            DrawLine(x, baseline, x, 2, kHistogramTickLine);
        }
        if (tick) labels.emplace_back(x, uint32_t(bin));
    }
    Unlock();
    // Glyphs are blitted, which needs the image unlocked.
    for (const auto& [x, bin] : labels) {
        const std::wstring text = PrintedIndex(bin);
        // A label is drawn only when it ends inside the image. A tick near the right edge stays
        // unlabelled.
        if (int64_t(x) + digitFont_.Measure(text) < imageWidth) digitFont_.Draw(surface_, x, baseline + 1, text);
    }
}

void StatisticSurface::FillWhite(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!surface_) return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(surface_->GetSurfaceDesc(&desc))) return;
    // The box is clipped to the surface. A box that ends up empty is skipped, not blitted.
    RECT box{std::max(left, 0), std::max(top, 0), LONG(std::min<int64_t>(right, desc.dwWidth)),
             LONG(std::min<int64_t>(bottom, desc.dwHeight))};
    if (box.left >= box.right || box.top >= box.bottom) return;
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    // White: every colour bit set.
    fx.dwFillColor = (format.dwFlags & DDPF_RGB) && format.dwRBitMask
                         ? format.dwRBitMask | format.dwGBitMask | format.dwBBitMask
                         : 0xFFFFFF;
    surface_->Blt(&box, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

void StatisticSurface::SetHistogramBits(uint32_t bits) {
    CritSecLock guard(lock_);
    // Only 8 to 13 bits are accepted, that is 256 to 8192 bins; other values leave everything as
    // it was. The bins are reallocated only when the count changes, but the scroll always returns
    // to the first bin.
    if (bits < 8 || bits > 13) return;
    const uint32_t count = 1u << bits;
    if (count != binCount_) {
        binCount_ = count;
        bins_.assign(count, 0);
    }
    scroll_ = 0;
}

void StatisticSurface::SetHistogramScroll(uint32_t firstBin) {
    CritSecLock guard(lock_);
    scroll_ = firstBin;
}

void StatisticSurface::SetStatisticsMask(uint16_t mask) {
    CritSecLock guard(lock_);
    mask_ = mask;
}

// Flags are stored as bytes and flipped under the lock. The return value is the new state, so the
// GUI can show it directly.
bool StatisticSurface::Flip(uint8_t& flag) {
    CritSecLock guard(lock_);
    flag = !flag;
    return flag != 0;
}

bool StatisticSurface::ToggleHistogram() { return Flip(histogramOn_); }
bool StatisticSurface::ToggleStatistics() { return Flip(statisticsOn_); }
bool StatisticSurface::ToggleKeepPicture() { return Flip(keepPicture_); }
bool StatisticSurface::ToggleNormalisation() { return Flip(normalise_); }

uint32_t StatisticSurface::HistogramBinCount() { return Locked(binCount_); }
uint32_t StatisticSurface::HistogramScroll() { return Locked(scroll_); }
uint16_t StatisticSurface::StatisticsMask() { return Locked(mask_); }
bool StatisticSurface::HistogramOn() { return Locked(histogramOn_); }
bool StatisticSurface::StatisticsOn() { return Locked(statisticsOn_); }
bool StatisticSurface::KeepPictureOn() { return Locked(keepPicture_); }
bool StatisticSurface::NormalisationOn() { return Locked(normalise_); }

Kernels::FrameStatistics StatisticSurface::LastStatistics() {
    CritSecLock guard(lock_);
    return last_;
}

Kernels::HistogramReference StatisticSurface::LastReference() {
    CritSecLock guard(lock_);
    return reference_;
}

FrameSaturation StatisticSurface::LastSaturation() {
    CritSecLock guard(lock_);
    return lastSaturation_;
}

// Returns a copy made under the lock, so the caller can read it while the worker counts the next
// frame.
std::vector<uint32_t> StatisticSurface::HistogramBins() {
    CritSecLock guard(lock_);
    return bins_;
}

}  // namespace Render
