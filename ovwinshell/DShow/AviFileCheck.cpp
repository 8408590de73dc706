#include "DShow/AviFileCheck.h"

#include <windows.h>

#include <cstring>

#include "Common/Owned.h"

namespace DShow {

namespace {

uint32_t ReadU32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool FourCc(const uint8_t* bytes, const char* code) { return std::memcmp(bytes, code, 4) == 0; }

}  // namespace

std::optional<uint32_t> AviFrameCount(const std::wstring& path) {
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
    if (uint64_t(ReadU32(head + 4)) + 8 > uint64_t(size.QuadPart)) return std::nullopt;
    return ReadU32(head + 48);
}

}  // namespace DShow
