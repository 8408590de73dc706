/*
 * Writes a frame as an uncompressed TIFF. The two subclasses only pick which Kernels header
 * builder fills the base's stored header. Write then streams that header's two parts, followed by
 * the caller's sample bytes, into one file.
 */
#include "TiffFormat.h"

#include "Common/FileExtension.h"

namespace {

// Succeeds only when WriteFile reports success and every requested byte went out, so a short write
// counts as a failure.
bool WriteAll(HANDLE file, const void* bytes, uint32_t count) {
    DWORD written = 0;
    return WriteFile(file, bytes, count, &written, nullptr) && written == count;
}

}  // namespace

CTiffFormat::~CTiffFormat() = default;

bool CTiffFormat::Write(const std::wstring& path, const void* sampleBytes) const {
    // A header that does not fit writes nothing. Null samples pass only when the strip is empty.
    if (!header_.valid || (header_.stripByteCount != 0 && sampleBytes == nullptr)) return false;
    const std::wstring name = WithFileExtension(path, L".tif");
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint8_t* header = header_.bytes.data();
    // The 8-byte file header, then the directory, then the strip. The && chain stops at the first
    // failing step.
    const bool written = WriteAll(file, header, Kernels::kTiffFileHeaderSize) &&
                         WriteAll(file, header + Kernels::kTiffFileHeaderSize, header_.directorySize) &&
                         WriteAll(file, sampleBytes, header_.stripByteCount);
    // The error code is saved before CloseHandle and DeleteFileW can overwrite it, and is restored
    // afterwards.
    const DWORD error = written ? 0 : GetLastError();
    CloseHandle(file);
    if (!written) {
        // A cut file (disk full) is no frame: it goes, and the cause stays for the caller.
        DeleteFileW(name.c_str());
        SetLastError(error);
    }
    return written;
}

CTiffGrayImage::CTiffGrayImage(uint32_t width, uint32_t height, uint32_t bitsPerSample)
    : CTiffFormat(Kernels::MakeTiffGrayHeader(width, height, bitsPerSample)) {}

CTiffGrayImage::~CTiffGrayImage() = default;

CTiffRGBImage::CTiffRGBImage(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
    : CTiffFormat(Kernels::MakeTiffRgbHeader(width, height, bitsPerPixel)) {}

CTiffRGBImage::~CTiffRGBImage() = default;
