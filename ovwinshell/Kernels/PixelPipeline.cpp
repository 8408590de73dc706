/*
 * Keeps PixelPipeline's lookup tables in step with its settings and draws frames through them.
 * Each setter stores its value and rebuilds only what depends on it. Gamma and levels rebuild the
 * grey table, and from it the colour tables, the display-byte tables and the display whites. The
 * references rebuild the colour tables onward, and the gain shift rebuilds only the display-byte
 * tables. Bayer frames pass through BalanceFrom, which may change the references, before any
 * drawing. When the grey or colour tables are the identity, rendering converts samples
 * arithmetically instead of through the tables.
 */
#include "PixelPipeline.h"

#include <initializer_list>

#include "ChannelTables.h"
#include "Saturation.h"
#include "ZelConversion.h"

namespace Kernels {

namespace {

// True only when each of the 65536 entries equals its index, so it costs a full table scan on
// every rebuild.
bool IsIdentity(const uint16_t* table) {
    for (uint32_t i = 0; i < kTableSize; ++i)
        if (table[i] != i) return false;
    return true;
}

}  // namespace

PixelPipeline::PixelPipeline() {
    // The gamma table must exist first, because the grey table is built from it; RebuildGrey then
    // fills every other table.
    BuildGammaTable(gamma_, gammaTable_);
    RebuildGrey();
}

void PixelPipeline::RebuildGrey() {
    BuildGreyTable(gammaTable_, black_, white_, grey_);
    // This must be set before RebuildColours below, which reads greyIdentity_ to decide
    // colourIdentity_.
    greyIdentity_ = IsIdentity(grey_);
    BuildDisplayTable(grey_, shift_, grey8_);
    RebuildColours();
}

void PixelPipeline::RebuildColours() {
    BuildBalancedTables(grey_, referenceRed_, referenceGreen_, referenceBlue_,
                        ChannelTables{red_, green_, blue_, grey_});
    // Equal references (0 counting as 1) scale nothing: the colour tables are the grey table.
    const auto divisor = [](uint16_t reference) { return reference ? reference : uint16_t(1); };
    // For example, references 65535, 65535, 65535 or 0, 1, 1 give equal divisors, so the colour
    // tables are the identity whenever the grey table is.
    colourIdentity_ = greyIdentity_ && divisor(referenceRed_) == divisor(referenceGreen_) &&
                      divisor(referenceGreen_) == divisor(referenceBlue_);
    RebuildColourDisplayTables();
}

void PixelPipeline::SetReferences(uint16_t red, uint16_t green, uint16_t blue) {
    // On a steady scene the automatic balance yields the same references each frame, and this
    // return skips three colour-table builds and four display-table builds.
    if (red == referenceRed_ && green == referenceGreen_ && blue == referenceBlue_) return;
    referenceRed_ = red;
    referenceGreen_ = green;
    referenceBlue_ = blue;
    RebuildColours();
}

void PixelPipeline::RebuildColourDisplayTables() {
    BuildDisplayTable(red_, shift_, red8_);
    BuildDisplayTable(green_, shift_, green8_);
    BuildDisplayTable(blue_, shift_, blue8_);
    NoteDisplayWhites();
}

// After every display table change (the grey table's is rebuilt before the colours').
void PixelPipeline::NoteDisplayWhites() {
    // displayWhite_ has four entries, indexed by the Channel values 0 to 3.
    for (Channel channel : {ChannelRed, ChannelGreen, ChannelBlue, ChannelGrey})
        displayWhite_[channel] = DisplayWhiteOfTable(DisplayTable(channel));
}

void PixelPipeline::RebuildDisplayTables() {
    BuildDisplayTable(grey_, shift_, grey8_);
    RebuildColourDisplayTables();
}

void PixelPipeline::SetGamma(float gamma) {
    // The table is built from the argument. gamma_ only records the value for Gamma() and is not
    // read by the rebuild.
    BuildGammaTable(gamma, gammaTable_);
    RebuildGrey();
    gamma_ = gamma;
}

void PixelPipeline::SetLevels(uint16_t black, uint16_t white) {
    black_ = black;
    white_ = white;
    RebuildGrey();
}

void PixelPipeline::SetWhiteBalanceMode(uint32_t mode) {
    mode_ = mode;
    // A pick belongs to the pixel mode: leaving it drops a pick not yet taken.
    if (mode != WbPixel) pickPending_ = 0;
    // All references equal 1, so colourIdentity_ then follows greyIdentity_ alone.
    if (mode == WbOff) SetReferences(1, 1, 1);
}

void PixelPipeline::SetManualBalance(uint16_t blue, uint16_t green, uint16_t red) {
    if (mode_ != WbManual) return;
    SetReferences(red, green, blue);
}

void PixelPipeline::PickBalancePixel(int32_t x, int32_t y) {
    if (mode_ != WbPixel) return;
    pickX_ = x;
    pickY_ = y;
    pickPending_ = 1;
}

void PixelPipeline::GetBalanceReferences(uint16_t* blue, uint16_t* green, uint16_t* red) const {
    if (blue) *blue = referenceBlue_;
    if (green) *green = referenceGreen_;
    if (red) *red = referenceRed_;
}

void PixelPipeline::SetGainShift(uint32_t shift) {
    if (shift == shift_) return;
    shift_ = shift;
    RebuildDisplayTables();
}

const uint16_t* PixelPipeline::Table(Channel channel) const {
    switch (channel) {
        case ChannelRed:
            return red_;
        case ChannelGreen:
            return green_;
        case ChannelBlue:
            return blue_;
        default:
            return grey_;
    }
}

const uint8_t* PixelPipeline::DisplayTable(Channel channel) const {
    switch (channel) {
        case ChannelRed:
            return red8_;
        case ChannelGreen:
            return green8_;
        case ChannelBlue:
            return blue8_;
        default:
            return grey8_;
    }
}

void PixelPipeline::BalanceFrom(const uint16_t* samples, uint32_t width, uint32_t height, bool automatic) {
    if (width == 0 || height == 0) return;
    // A pick is used by one frame only and then cleared. In pixel mode it takes precedence over
    // the automatic balance.
    if (pickPending_ && mode_ == WbPixel) {
        const BayerCell cell = BayerCellAt(samples, width, height, pickX_, pickY_);
        SetReferences(cell.red, cell.green, cell.blue);
        pickPending_ = 0;
    } else if (automatic && mode_ == WbAuto) {
        // A steady scene keeps its mean colour: the tables stay as they are.
        const BayerSums sums = SumBayerCells(samples, width, height);
        const uint64_t pixels = uint64_t(width) * height;
        // The mean of each channel is its sum over width × height. For example, a red sum of
        // 6,000,000 over 1000 × 600 pixels gives a reference of 10, truncated.
        SetReferences(uint16_t(sums.red / pixels), uint16_t(sums.green / pixels), uint16_t(sums.blue / pixels));
    }
}

bool PixelPipeline::Render8(int32_t x, int32_t y, uint32_t width, uint32_t height, uint8_t* destination,
                            ptrdiff_t pitch, uint32_t bitsPerPixel, const uint16_t* samples, uint32_t layout,
                            uint32_t clipWidth, uint32_t clipHeight) {
    if (!destination || !samples || !IsDrawableDepth(bitsPerPixel)) return false;
    if (layout != kLayoutMono && layout != kLayoutBayer) return false;
    if (layout == kLayoutBayer) BalanceFrom(samples, width, height, true);
    // A negative x, or an x at or past clipWidth, leaves no visible columns. For example, x = 100,
    // clipWidth = 640 and width = 800 give 540 visible and 540 drawn columns.
    const uint32_t visibleWidth = x >= 0 && uint32_t(x) < clipWidth ? clipWidth - uint32_t(x) : 0;
    const uint32_t visibleHeight = y >= 0 && uint32_t(y) < clipHeight ? clipHeight - uint32_t(y) : 0;
    const uint32_t columns = visibleWidth < width ? visibleWidth : width;
    const uint32_t rows = visibleHeight < height ? visibleHeight : height;
    // Reaching past this point means x and y are non-negative, so the offset below stays inside
    // the image.
    if (columns == 0 || rows == 0) return true;  // nothing of the frame falls inside the image
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    const DisplayTarget target{destination + ptrdiff_t(x) * bytesPerPixel + ptrdiff_t(y) * pitch, pitch, bytesPerPixel};
    // min(v << shift, 65535) >> 8 without a lookup.
    if (layout == kLayoutMono && greyIdentity_)
        return ConvertZelFrame(samples, width, columns, rows, kLayoutMono, shift_, target);
    if (layout == kLayoutBayer && colourIdentity_)
        return RenderBayerDirect8(samples, width, height, shift_, columns, rows, target);
    return RenderFrame8(samples, width, height, layout, DisplayTables{red8_, green8_, blue8_, grey8_}, columns, rows,
                        target);
}

bool PixelPipeline::Render16(int32_t x, int32_t y, uint32_t width, uint32_t height, uint16_t* destination,
                             size_t strideWords, uint32_t bitsPerPixel, const uint16_t* samples, uint32_t layout) {
    if (!destination || !samples || x < 0 || y < 0) return false;
    const uint32_t wordsPerPixel = bitsPerPixel / 16;
    // Mono needs at least one 16-bit word per pixel and Bayer three; every other layout is
    // refused. For example, 32 bits per pixel (2 words) passes for Mono but not for Bayer.
    if (layout == kLayoutMono ? wordsPerPixel < 1 : layout == kLayoutBayer ? wordsPerPixel < 3 : true) return false;
    // A pending pick still applies here, but the automatic balance does not run, so saved frames
    // keep the references of the frame on screen.
    if (layout == kLayoutBayer) BalanceFrom(samples, width, height, false);
    uint16_t* start = destination + ptrdiff_t(x) * wordsPerPixel + ptrdiff_t(y) * ptrdiff_t(strideWords);
    if (layout == kLayoutBayer && colourIdentity_)
        return RenderBayerDirect16(samples, width, height, shift_, start, strideWords, wordsPerPixel);
    return RenderFrame16(samples, width, height, layout, ChannelTablesView{red_, green_, blue_, grey_}, shift_, start,
                         strideWords, wordsPerPixel);
}

}  // namespace Kernels
