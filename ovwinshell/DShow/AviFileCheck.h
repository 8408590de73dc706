#pragma once
// A look at an AVI file after its export: a film whose main header was never
// written (the multiplexer writes it last) is unreadable and must not stay.
#include <cstdint>
#include <optional>
#include <string>

namespace DShow {

// The frame count of the file's main header; nothing when the file is
// missing, is not a RIFF AVI, or claims more bytes than it holds.
std::optional<uint32_t> AviFrameCount(const std::wstring& path);

}  // namespace DShow
