/*
 * Turns one frame into a file: SaveFrame writes a BMP for the 8-bit data format and a TIFF for any
 * other, and SaveTiff picks the grey or the colour writer by bytes per pixel. TimeStampedPath and
 * LocalNow name a file from the folder, the local time and a counter.
 */
#include "FrameFiles.h"

#include <cwchar>
#include <new>
#include <vector>

#include "Common/FileExtension.h"
#include "Kernels/TiffHeader.h"
#include "Render/BmpImage.h"
#include "Render/TiffFormat.h"

namespace Render {

namespace {

bool SaveTiff(const std::wstring& path, const FrameImage& image) {
    if (image.bytesPerPixel == 2) {
        const CTiffGrayImage tiff(image.width, image.height, 16);
        return tiff.Write(path, image.samples);
    }
    if (image.bytesPerPixel == 6) {
        const CTiffRGBImage tiff(image.width, image.height, 48);
        if (!tiff.Fits()) return false;
        // Taken in 64 bits so that width times height cannot wrap before the copy is sized.
        const uint64_t pixels = uint64_t(image.width) * image.height;
        std::vector<uint16_t> rgb(size_t(pixels * 3));
        // Reverses the order of the three samples of every pixel into the copy, which the colour
        // TIFF then writes; the caller's samples stay as they are.
        Kernels::ReverseSampleOrder48(reinterpret_cast<const uint8_t*>(image.samples), pixels,
                                      reinterpret_cast<uint8_t*>(rgb.data()));
        return tiff.Write(path, rgb.data());
    }
    return false;
}

}  // namespace

bool SaveFrame(const std::wstring& path, int32_t dataFormat, const FrameImage& image) {
    if (image.samples == nullptr) return false;
    try {
        if (dataFormat != kDataFormat8Bit) return SaveTiff(path, image);
        CBmpImage bmp(image.width, image.height, image.bytesPerPixel * 8, image.samples);
        return bmp.SaveBmp(path);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::wstring SavedFramePath(const std::wstring& path, int32_t dataFormat) {
    return WithFileExtension(path, dataFormat != kDataFormat8Bit ? L".tif" : L".bmp");
}

std::wstring TimeStampedPath(const std::wstring& folder, const SYSTEMTIME& localTime, uint32_t counter) {
    wchar_t name[MAX_PATH] = {};
    std::swprintf(name, MAX_PATH, L"%d-%02d-%02d-%02d-%02d-%02d-%d", localTime.wYear, localTime.wMonth, localTime.wDay,
                  localTime.wHour, localTime.wMinute, localTime.wSecond, int(counter));
    std::wstring path = folder;
    // An empty folder, or one without a trailing separator, gets a backslash; counter 7 ends the
    // name in "-7".
    if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path += L'\\';
    return path + name;
}

SYSTEMTIME LocalNow() {
    SYSTEMTIME utc{}, local{};
    GetSystemTime(&utc);
    TIME_ZONE_INFORMATION zone{};
    // Either failure falls back to UTC, so the name still carries a time.
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return utc;
    if (!SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) return utc;
    return local;
}

}  // namespace Render
