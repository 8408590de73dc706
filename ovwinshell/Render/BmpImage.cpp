/*
 * Builds a GDI+ bitmap from 16-bit samples and saves it as a BMP file. The constructor starts GDI+
 * and lays out a device-independent bitmap in memory. For one sample per pixel this is a header
 * with a grey palette; for three it is a 24-bit header. Kernels::PackHighBytes packs the samples
 * to bytes, and the GDI+ bitmap is then created over that header and those pixels. status_ keeps
 * the last GDI+ result of construction or saving. SaveBmp finds the BMP encoder, writes the file,
 * puts right the size its header states, and deletes the file on any failure.
 */
#include "BmpImage.h"

#include <objidl.h>
#include <gdiplus.h>

#include <climits>
#include <cstring>
#include <new>

#include "Common/ByteOrder.h"
#include "Common/FileExtension.h"
#include "Common/Owned.h"
#include "Kernels/DibPixels.h"
#include "Kernels/TiffHeader.h"

namespace {

namespace Gp = Gdiplus;
namespace Flat = Gdiplus::DllExports;

constexpr uint32_t kPaletteEntries = 256;

}  // namespace

CBmpImage::CBmpImage(uint32_t width, uint32_t height, uint32_t bits, const uint16_t* samples) {
    Gp::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    // If GDI+ does not start, nothing is built and bitmap_ stays null, so SaveBmp refuses; status_
    // keeps the startup error.
    status_ = Gp::GdiplusStartup(&token_, &input, nullptr);
    started_ = status_ == Gp::Ok;
    if (!started_) return;
    try {
        Build(width, height, bits, samples);
    } catch (const std::bad_alloc&) {
        // A failed allocation ends construction with no bitmap and OutOfMemory in status_; the
        // constructor does not throw.
        status_ = Gp::OutOfMemory;
    }
}

CBmpImage::~CBmpImage() {
    // The bitmap is disposed before its pixel and header buffers are released, and GDI+ is shut
    // down only after its last object is gone.
    if (bitmap_) Flat::GdipDisposeImage(bitmap_);
    bitmap_ = nullptr;
    pixels_ = {};
    info_ = {};
    if (started_) Gp::GdiplusShutdown(token_);
}

bool CBmpImage::Build(uint32_t width, uint32_t height, uint32_t bits, const uint16_t* samples) {
    // bits counts per pixel of the input: 16 is one grey sample and 48 is three. Any other value
    // gives 0 and is refused below.
    const uint32_t samplesPerPixel = bits == 16 ? 1 : bits == 48 ? 3 : 0;
    const uint64_t stride = Kernels::DibRowStride(width, samplesPerPixel);
    // Width and height must fit the header's signed LONG fields, and the image size must fit its
    // DWORD field.
    if (samplesPerPixel == 0 || samples == nullptr || width > INT_MAX || height > INT_MAX ||
        stride * height > UINT32_MAX) {
        status_ = Gp::InvalidParameter;
        return false;
    }

    // Only grey images carry a palette. It has 256 entries, each with equal red, green and blue,
    // so byte value v shows as grey level v.
    const size_t paletteBytes = samplesPerPixel == 1 ? kPaletteEntries * sizeof(RGBQUAD) : 0;
    info_.assign(sizeof(BITMAPINFOHEADER) + paletteBytes, 0);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = LONG(width);
    header.biHeight = -LONG(height);  // rows top-down
    header.biPlanes = 1;
    // One byte per sample: 8 bits per pixel for grey, 24 for colour.
    header.biBitCount = WORD(samplesPerPixel * 8);
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(stride * height);
    std::memcpy(info_.data(), &header, sizeof header);
    for (uint32_t i = 0; i < paletteBytes / sizeof(RGBQUAD); ++i) {
        const RGBQUAD grey{BYTE(i), BYTE(i), BYTE(i), 0};
        std::memcpy(info_.data() + sizeof header + i * sizeof grey, &grey, sizeof grey);
    }

    pixels_.resize(size_t(stride * height));
    Kernels::PackHighBytes(samples, width, height, samplesPerPixel, pixels_.data());

    Gp::GpBitmap* bitmap = nullptr;
    status_ =
        Flat::GdipCreateBitmapFromGdiDib(reinterpret_cast<const BITMAPINFO*>(info_.data()), pixels_.data(), &bitmap);
    // On failure bitmap_ stays null, so SaveBmp refuses to write.
    if (status_ != Gp::Ok) return false;
    bitmap_ = bitmap;
    return true;
}

// Some encoders (Wine's, for 8-bit images) leave the palette out of the size
// the file header states, and readers refuse such a file: the size is read
// back from what was written and put right.
bool CBmpImage::CorrectFileSize(const std::wstring& name) {
    OwnedHandle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    uint8_t header[6] = {};
    DWORD done = 0;
    // The first six bytes hold the 'BM' signature and, at offset 2, the file size as a
    // little-endian 32-bit value.
    if (!file || !GetFileSizeEx(file.Get(), &size) || !ReadFile(file.Get(), header, 6, &done, nullptr) || done != 6)
        return false;
    // The file size is cut to the 32 bits of the header field.
    const uint32_t actual = uint32_t(size.QuadPart);
    const uint32_t stated = ReadLittleEndian32(header + 2);
    // A file that is not a BMP, or whose stated size is already right, is left as it is and counts
    // as success.
    if (header[0] != 'B' || header[1] != 'M' || stated == actual) return true;
    uint8_t field[4];
    WriteLittleEndian32(actual, field);
    LARGE_INTEGER at{};
    // Only the size field at offset 2 is rewritten.
    at.QuadPart = 2;
    return SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN) && WriteFile(file.Get(), field, 4, &done, nullptr) &&
           done == 4;
}

bool CBmpImage::SaveBmp(const std::wstring& path) {
    if (!bitmap_) return false;
    try {
        const std::wstring name = WithFileExtension(path, L".bmp");
        UINT count = 0, size = 0;
        status_ = Flat::GdipGetImageEncodersSize(&count, &size);
        if (status_ != Gp::Ok) return false;
        // The codec records are followed by their strings in the same block.
        std::vector<Gp::ImageCodecInfo> codecs((size + sizeof(Gp::ImageCodecInfo) - 1) / sizeof(Gp::ImageCodecInfo));
        // With no encoders nothing is fetched, the search below finds none, and the save fails
        // with UnknownImageFormat.
        if (count != 0) {
            status_ = Flat::GdipGetImageEncoders(count, size, codecs.data());
            if (status_ != Gp::Ok) return false;
        }
        const CLSID* encoder = nullptr;
        for (UINT i = 0; i < count && !encoder; ++i)
            if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/bmp") == 0) encoder = &codecs[i].Clsid;
        if (!encoder) {
            status_ = Gp::UnknownImageFormat;
            return false;
        }
        status_ = Flat::GdipSaveImageToFile(bitmap_, name.c_str(), encoder, nullptr);
        // A written file whose size could not be read or put right counts as a failure too, and is
        // deleted.
        if (status_ == Gp::Ok && CorrectFileSize(name)) return true;
        // The last-error value is saved around DeleteFileW, so the delete does not change what the
        // caller reads.
        const DWORD error = GetLastError();
        DeleteFileW(name.c_str());  // whatever part of the file was written is no picture
        SetLastError(error);
        return false;
    } catch (const std::bad_alloc&) {
        status_ = Gp::OutOfMemory;
        return false;
    }
}
