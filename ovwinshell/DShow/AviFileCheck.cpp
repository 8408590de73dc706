/*
 * Reads the first 52 bytes of an AVI to check its RIFF and header list layout and to read the
 * frame count from the main header. The file's size checks that the RIFF size field claims no more
 * bytes than the file holds.
 */
#include "DShow/AviFileCheck.h"

#include <windows.h>

#include <cstring>

#include "Common/ByteOrder.h"
#include "Common/Owned.h"

namespace DShow {

namespace {

bool FourCc(const uint8_t* bytes, const char* code) { return std::memcmp(bytes, code, 4) == 0; }

}  // namespace

std::optional<uint32_t> AviFrameCount(const std::wstring& path) {
    // The sharing flags let the file be opened while another handle still writes to it or has it
    // marked for deletion.
    OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size)) return std::nullopt;
    // RIFF size "AVI " LIST size "hdrl" "avih" size, then the main header,
    // whose fifth field is the frame count.
    uint8_t head[52] = {};
    DWORD read = 0;
    if (!ReadFile(file.Get(), head, sizeof head, &read, nullptr) || read != sizeof head) return std::nullopt;
    if (!FourCc(head, "RIFF") || !FourCc(head + 8, "AVI ") || !FourCc(head + 12, "LIST") ||
        !FourCc(head + 20, "hdrl") || !FourCc(head + 24, "avih"))
        return std::nullopt;
    // The RIFF size excludes its 8-byte chunk header: a field of 1000 needs a file of at least
    // 1008 bytes, and a shorter file is taken as incomplete.
    if (uint64_t(ReadLittleEndian32(head + 4)) + 8 > uint64_t(size.QuadPart)) return std::nullopt;
    // The avih chunk starts at 24, its data at 32, and its fifth 4-byte field at 32 + 16 = 48.
    return ReadLittleEndian32(head + 48);
}

}  // namespace DShow
