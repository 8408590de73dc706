#include "FileWriter.h"

#include <vector>

#include "Common/FileExtension.h"
#include "Lib3Wrapper/OvTypeLib/IOvDataTransfer.h"
#include "Lib3Wrapper/OvTypeLib/FrameFetch.h"
#include "Render/FrameFiles.h"
#include "Render/ImageProcessor.h"
#include "Render/RenderMessages.h"
#include "Render/TiffFormat.h"

namespace Render {

using namespace DllModule::Lib3Wrapper::OvTypeLib;

FileWriter::FileWriter(IOvDataTransfer* transfer, std::wstring folder, int32_t first, int32_t last, HWND notifyWindow,
                       LPARAM tag)
    : transfer_(transfer),
      folder_(std::move(folder)),
      first_(first),
      last_(last),
      notifyWindow_(notifyWindow),
      tag_(tag) {}

FileWriter::~FileWriter() { SendCommand(CommandQuit); }

uint32_t FileWriter::Run() {
    DWORD timeout = INFINITE;
    int32_t index = first_;
    WPARAM end = 0;
    for (;;) {
        uint32_t command = 0;
        if (GetCommand(timeout, &command)) {
            if (command == CommandQuit) break;
            if (command == CommandRun) {
                index = first_;
                written_ = 0;
                timeout = 0;
            }
            continue;
        }
        const Outcome outcome = WriteFrame(index);
        if (outcome == Outcome::WriteFailed) end = kExportWriteFailed;
        if (outcome == Outcome::ReadFailed) end = kExportReadFailed;
        if (outcome != Outcome::Written) break;
        ++written_;
        SendNotifyMessageW(notifyWindow_, UWM_FRAME_INDEX, 0, index);
        ++index;
    }
    SendNotifyMessageW(notifyWindow_, UWM_SEQUENCE_END, end, tag_);
    return 0;
}

FileWriter::Outcome FileWriter::WriteFrame(int32_t index) {
    if (index < first_ || index > last_ || !transfer_) return Outcome::Ended;
    // A frame that cannot be read ends the export, said to be short: the
    // files written so far are all frames that were read whole.
    const FrameFetch fetch(transfer_, index);
    if (!fetch.HasSamples()) {
        failedIndex_ = index;
        return Outcome::ReadFailed;
    }
    const std::wstring path = TimeStampedPath(folder_, LocalNow(), uint32_t(index));
    const uint32_t layout = fetch.Layout(), width = fetch.Width(), height = fetch.Height();
    if (layout != Mono && layout != Bayer) return Outcome::Written;

    const uint32_t words = layout == Mono ? 1 : 3;
    rendered_.resize(size_t(width) * height * words);  // kept from frame to frame
    ImageProcessor::Instance().Render16(0, 0, width, height, rendered_.data(), width * words, words * 16,
                                        fetch.Samples(), layout);
    const bool written = layout == Mono ? CTiffGrayImage(width, height, 16).Write(path, rendered_.data())
                                        : CTiffRGBImage(width, height, 48).Write(path, rendered_.data());
    if (written) return Outcome::Written;
    // A folder that is missing, a full disk or a file in use: the export ends
    // here rather than report frames it did not save.
    failedError_ = GetLastError();
    failedIndex_ = index;
    failedFile_ = WithFileExtension(path, L".tif");
    return Outcome::WriteFailed;
}

}  // namespace Render
