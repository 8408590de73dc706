/*
 * Drives the VEXT camera's data transfer through lib3 C interfaces in live, recording and playback
 * modes. A successful Acquire takes acquisitionLock_ and keeps it while it sets the camera's frame
 * index for the mode. GetFrame must follow: it selects, DMA-reads and unpacks four parts in a
 * pipeline, combines them with an optional background into frame_, and always leaves the lock.
 * Failures come out of LIB3_CHECK as Lib3Error, which Acquire and RunReported turn into reports.
 * state_, guarded by stateLock_, tells callers why no frame came. When the input's negotiated
 * header changes, Reconfigure resizes every buffer.
 */
#include "OvVextDataTransferImpl.h"

#include <windows.h>

#include <algorithm>

#include "Kernels/VextUnpack.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"
#include "Lib3Wrapper/Reported.h"

namespace DllModule::Lib3Wrapper::OvTypeLib::Impl::Vext {

namespace {
const char* const kUnitPath = ".\\Lib3Wrapper\\OvTypeLib\\Impl\\Vext\\OvVextDataTransferImpl";

constexpr uint32_t kControlInterface = 0xC0300003;
constexpr uint32_t kInputControlInterface = 0xC0300002;
constexpr uint32_t kInputInterface = 0xC0000000;

constexpr uint32_t kRestartInputCommand = 0xA0000065;
constexpr uint32_t kArmInputCommand = 0xA0000064;
constexpr uint32_t kStatusCommand = 0xA0000066;
constexpr uint32_t kStopInputCommand = 0xA0000068;
constexpr uint32_t kSelectPartCommand = 0xB0000001;
constexpr uint32_t kFrameReadCommand = 0xB0000004;
constexpr uint32_t kSelectFrameCommand = 0xB0000005;
constexpr uint32_t kStatusParameter = 272;
constexpr uint32_t kPartParameter = 16;
constexpr uint32_t kStatusIdle = 3;
constexpr uint32_t kStatusBusy = 7;

// No real index equals this, so the first playback request after SelectMode always writes the
// index.
constexpr int32_t kNoCachedIndex = INT32_MIN;

constexpr ULONGLONG kTimeoutMs = 2000;
constexpr uint32_t kWaitMs = 2000;
constexpr int32_t kLiveIndexBehind = 5;  // the live frame read lies this far behind the frame position

constexpr uint32_t kFieldWidth = 4;
constexpr uint32_t kFieldHeight = 5;
constexpr uint32_t kFieldFormat = 9;
constexpr uint32_t kFormatMosaic = 0x10002;
// A header announcing more pixels than this is taken for a broken one.
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;

// The process-wide flag behind Reserved; set once, never cleared.
bool g_reservedFlag = false;

// The buffer the status command fills; only status is read.
struct StatusRecord {
    uint32_t status;
    uint32_t words[15];
};

// Every report from this unit alerts, and its kind is the unit path plus line.
void ReportHere(int line, const char* text) {
    MessageSink::Instance().ReportAt(ErrorTitle, kUnitPath, line, text, true);
}

}  // namespace

// Failing to get any of the five required handles throws out of the constructor.
OvDataTransferImpl::OvDataTransferImpl(OVHANDLE system) {
    LIB3_CHECK(OvLib3SystemGetCInterface(system, OptionIds::kFrameIndex, 0, &frameIndexOption_, err_), err_);
    LIB3_CHECK(OvLib3SystemGetCInterface(system, OptionIds::kFramePosition, 0, &framePositionOption_, err_), err_);
    LIB3_CHECK(OvLib3SystemGetCInterface(system, kControlInterface, 0, &control_, err_), err_);
    LIB3_CHECK(OvLib3SystemGetCInterface(system, kInputControlInterface, 0, &inputControl_, err_), err_);
    LIB3_CHECK(OvLib3SystemGetInDInterface(system, kInputInterface, 0, &input_, err_), err_);
    // The total-frames interface is optional. Without it totalFrames_ stays 0 and FilmFrames
    // returns -1.
    if (OvLib3SystemGetCInterface(system, OptionIds::kTotalFrames, 0, &totalFrames_, err_) > 0) totalFrames_ = 0;
    OVHANDLE secondInput = 0;
    // A second input controller, when present, is restarted and remembered in secondInputStarted_.
    if (OvLib3SystemGetCInterface(system, kInputControlInterface, 1, &secondInput, err_) <= 0) {
        LIB3_CHECK(OvLib3CallCInterface_0(secondInput, kRestartInputCommand, err_), err_);
        secondInputStarted_ = 1;
    }
}

OvDataTransferImpl::~OvDataTransferImpl() = default;

bool OvDataTransferImpl::SelectMode(int32_t mode) {
    // Holding the acquisition lock keeps a mode change from landing between an Acquire and its
    // GetFrame.
    CritSecLock guard(acquisitionLock_);
    return RunReported([&] {
        LIB3_CHECK(OvLib3CallCInterface_0(control_, kSelectFrameCommand, err_), err_);
        // Live and recording arm the input; playback reads a film already recorded, so it does
        // not.
        if (mode != ModePlayback) LIB3_CHECK(OvLib3CallCInterface_0(inputControl_, kArmInputCommand, err_), err_);
        mode_ = mode;
        recordingDelivered_ = false;
        filmEmpty_ = false;
        // Live frames move the frame index: the first playback request writes it again.
        cachedIndex_ = kNoCachedIndex;
        if (mode == ModePlayback) {
            LIB3_CHECK(OvLib3OptionGetScalarRange(frameIndexOption_, &indexMinimum_, &indexMaximum_, 0, err_), err_);
            // With no total-frames interface, FilmFrames is -1, so the film is not taken as empty.
            filmEmpty_ = FilmFrames() == 0;
        }
        return true;
    });
}

bool OvDataTransferImpl::StopInput(bool wait) {
    CritSecLock guard(acquisitionLock_);
    return RunReported([&] {
        LIB3_CHECK(OvLib3CallCInterface_0(inputControl_, kStopInputCommand, err_), err_);
        // The loop resends stop every millisecond until the input reports idle. After two seconds
        // it reports the failure and still returns true.
        if (!wait) return true;
        const ULONGLONG start = GetTickCount64();
        for (;;) {
            if (GetTickCount64() - start >= kTimeoutMs) {
                ReportHere(__LINE__, "Can't stop input contorl");
                return true;
            }
            StatusRecord record{};
            LIB3_CHECK(OvLib3CallCInterface_1(inputControl_, kStatusCommand, kStatusParameter, &record, err_), err_);
            if (record.status == kStatusIdle) return true;
            LIB3_CHECK(OvLib3CallCInterface_0(inputControl_, kStopInputCommand, err_), err_);
            Sleep(1);
        }
    });
}

bool OvDataTransferImpl::LockIfLive() {
    // The lock is entered and left only in live mode; the result says whether it was.
    if (mode_ != ModeLive) return false;
    acquisitionLock_.Enter();
    return true;
}

bool OvDataTransferImpl::UnlockIfLive() {
    if (mode_ != ModeLive) return false;
    acquisitionLock_.Leave();
    return true;
}

void OvDataTransferImpl::SetState(int32_t state) {
    CritSecLock guard(stateLock_);
    state_ = state;
}

// Idle, busy, or wrong once the camera has answered neither for two seconds.
int OvDataTransferImpl::TransferStatus() {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        StatusRecord record{};
        // Outside playback the input controller is asked first, then the control interface. The
        // decision rests on the control's answer.
        if (mode_ != ModePlayback)
            LIB3_CHECK(OvLib3CallCInterface_1(inputControl_, kStatusCommand, kStatusParameter, &record, err_), err_);
        LIB3_CHECK(OvLib3CallCInterface_1(control_, kStatusCommand, kStatusParameter, &record, err_), err_);
        if (record.status == kStatusIdle) return StatusIdle;
        if (record.status == kStatusBusy) return StatusBusy;
        if (GetTickCount64() - start >= kTimeoutMs) {
            ReportHere(__LINE__, "Wrong Transfer status.");
            return StatusWrong;
        }
        Sleep(1);
    }
}

bool OvDataTransferImpl::Acquire(int32_t* frameIndex) {
    // The lock is taken before anything else and stays held only when the result is true; GetFrame
    // releases it.
    acquisitionLock_.Enter();
    SetState(TransferStateNormal);
    bool acquired = false;
    try {
        acquired = AcquireIn(frameIndex);
    } catch (const Lib3Error& error) {
        ReportError(error);
        // A thrown library failure leaves the state Failed, which a caller reads through GetState.
        SetState(TransferStateFailed);
    }
    if (!acquired) acquisitionLock_.Leave();
    return acquired;
}

bool OvDataTransferImpl::AcquireIn(int32_t* frameIndex) {
    switch (mode_) {
        case ModeLive: {
            if (TransferStatus() != StatusIdle) return false;
            int32_t first = 0, last = 0;
            LIB3_CHECK(OvLib3OptionGetScalarRange(frameIndexOption_, &first, &last, 0, err_), err_);
            // A negative range end means the camera has no frame yet.
            if (first < 0 || last < 0) return false;
            int32_t position = 0;
            LIB3_CHECK(OvLib3OptionGetScalar(framePositionOption_, &position, 0, err_), err_);
            *frameIndex = position - kLiveIndexBehind;
            // For example, frame position 12 selects frame index 7.
            LIB3_CHECK(OvLib3OptionSetScalar(frameIndexOption_, *frameIndex, 0, err_), err_);
            LIB3_CHECK(OvLib3CallCInterface_0(control_, kSelectFrameCommand, err_), err_);
            return true;
        }
        case ModeRecording:
            return AcquireRecorded(frameIndex);
        case ModePlayback:
            if (filmEmpty_) {
                SetState(TransferStateEnded);
                return false;
            }
            // Repeating the index the camera last reported skips the write. cachedIndex_ stores
            // the camera's adjusted index, not the requested one.
            if (*frameIndex != cachedIndex_) {
                LIB3_CHECK(OvLib3OptionSetScalar(frameIndexOption_, *frameIndex, 0, err_), err_);
                // The camera may have moved the index into its film.
                LIB3_CHECK(OvLib3OptionGetScalar(frameIndexOption_, frameIndex, 0, err_), err_);
                cachedIndex_ = *frameIndex;
            }
            // Parts a failed readout left queued would be read as this frame's.
            LIB3_CHECK(OvLib3CallCInterface_0(control_, kSelectFrameCommand, err_), err_);
            return true;
        default:
            return false;
    }
}

// The newest recorded frame while the camera records. Before the first frame
// (an external trigger not yet come) the state says the recording waits; once
// the camera has stopped, the film's newest frame is delivered once more if
// none was, and the state then says the recording has ended.
bool OvDataTransferImpl::AcquireRecorded(int32_t* frameIndex) {
    const int status = TransferStatus();
    // While the camera is still busy recording, neither check below applies and the newest frame
    // is read.
    if (status == StatusWrong) return false;
    if (status == StatusIdle) {
        if (recordingDelivered_) {
            SetState(TransferStateEnded);
            return false;
        }
        // FilmFrames is -1 without the total-frames interface, so delivery goes on then.
        if (FilmFrames() == 0) {
            SetState(TransferStateWaiting);
            return false;
        }
    }
    int32_t first = 0, last = 0;
    LIB3_CHECK(OvLib3OptionGetScalarRange(frameIndexOption_, &first, &last, 0, err_), err_);
    // last is the newest recorded frame.
    LIB3_CHECK(OvLib3OptionSetScalar(frameIndexOption_, last, 0, err_), err_);
    LIB3_CHECK(OvLib3CallCInterface_0(control_, kSelectFrameCommand, err_), err_);
    *frameIndex = last;
    recordingDelivered_ = true;
    return true;
}

int32_t OvDataTransferImpl::FilmFrames() {
    // -1 means the film length is unknown, not that the film is empty.
    if (!totalFrames_) return -1;
    int32_t perPartition = 0, film = 0;
    // Of the two values the interface returns, only the second, the film's frame count, is used.
    LIB3_CHECK(OvLib3GetInfoScalarVal(totalFrames_, &perPartition, &film, err_), err_);
    return film;
}

bool OvDataTransferImpl::FrameReady() {
    return RunReported([&] {
        const int status = TransferStatus();
        // While recording, the camera stays busy, so busy counts as ready; the other modes need
        // idle.
        if (mode_ == ModeRecording) return status == StatusIdle || status == StatusBusy;
        return status == StatusIdle;
    });
}

bool OvDataTransferImpl::SelectPart(uint32_t part) {
    return RunReported([&] {
        // The part number is passed by address as the command's parameter.
        LIB3_CHECK(OvLib3CallCInterface_1(control_, kSelectPartCommand, kPartParameter, &part, err_), err_);
        return true;
    });
}

uint32_t OvDataTransferImpl::ReadField(const Lib3DataHeader& header, uint32_t field) {
    uint32_t value = 0;
    LIB3_CHECK(OvLib3DataheaderGetU32(header.Get(), field, &value, err_), err_);
    return value;
}

// True once the input holds data, after one wait and two more questions.
bool OvDataTransferImpl::WaitForData() {
    // A first query with data returns at once. Otherwise one wait of up to two seconds is followed
    // by at most two more queries.
    uint64_t amount = 0;
    LIB3_CHECK(OvLib3InDInterfaceQueryReady(input_, &amount, err_), err_);
    if (amount != 0) return true;
    LIB3_CHECK(OvLib3InDInterfaceWait(input_, kWaitMs, err_), err_);
    for (int ask = 0; ask < 2 && amount == 0; ++ask)
        LIB3_CHECK(OvLib3InDInterfaceQueryReady(input_, &amount, err_), err_);
    return amount != 0;
}

// Sizes the backgrounds, planes and DMA contexts for the input's current type.
bool OvDataTransferImpl::Reconfigure() {
    // Cleared first, so any failure below leaves reads, unpacks and combines skipped until a later
    // Reconfigure succeeds.
    formatValid_ = false;
    LIB3_CHECK(OvLib3InDInterfaceGetType(input_, negotiated_.Get(), err_), err_);
    const uint32_t width = ReadField(negotiated_, kFieldWidth);
    const uint32_t height = ReadField(negotiated_, kFieldHeight);
    // The product is taken in 64 bits, so large dimensions cannot wrap before the range check.
    const uint64_t pixels = uint64_t(width) * height;
    if (pixels > kMaxPixels) {
        ReportHere(__LINE__, "Frame size out of range.");
        return false;
    }
    uint32_t dataType = 0, second = 0;
    uint64_t blockSize = 0;
    LIB3_CHECK(OvLib3DataheaderGetType(negotiated_.Get(), &dataType, &second, &blockSize, err_), err_);
    // The unpacker reads whole blocks; a smaller DMA block would be read past its end.
    if (blockSize < Kernels::VextPartBytes(pixels)) {
        ReportHere(__LINE__, "DMA block size is smaller than the frame part.");
        return false;
    }
    width_ = width;
    height_ = height;
    pixelCount_ = uint32_t(pixels);
    // All four backgrounds are resized to the new pixel count, which NextBackground checks
    // against.
    for (auto& background : backgrounds_) background.resize(pixelCount_);
    dma_.Create(blockSize);
    const size_t planeWords =
        std::max<size_t>(size_t(pixelCount_) * 4 / 10 + 1024, Kernels::VextPlaneWords(pixelCount_));
    for (auto& plane : planes_) plane.resize(planeWords);
    formatValid_ = true;
    return true;
}

bool OvDataTransferImpl::ReadPartOrThrow(int part) {
    if (!WaitForData()) {
        ReportHere(__LINE__, "Data size equal zero.");
        return false;
    }
    // Only part 0 compares the input's current type with the negotiated one, so a size change is
    // picked up at a frame's start.
    if (part == 0) {
        LIB3_CHECK(OvLib3InDInterfaceGetType(input_, justRead_.Get(), err_), err_);
        int32_t differs = 0;
        LIB3_CHECK(OvLib3DataHeaderCompare(justRead_.Get(), negotiated_.Get(), &differs, err_), err_);
        if ((differs || !formatValid_) && !Reconfigure()) return false;
    }
    if (!formatValid_) return false;
    bool blockBegun = false;
    bool dmaStarted = false;
    try {
        LIB3_CHECK(OvLib3InDInterfaceBeginBlock(input_, err_), err_);
        blockBegun = true;
        // Attributes are refreshed once per frame, inside part 0's block.
        if (part == 0) RefreshAttributes(attributes_, input_, err_, kUnitPath);
        LIB3_CHECK(OvLib3InDInterfaceStartDma(input_, dma_.Context(part), err_), err_);
        dmaStarted = true;
        const ULONGLONG start = GetTickCount64();
        for (int32_t done = 0; !done;) {
            LIB3_CHECK(OvLib3InDInterfaceWait(input_, kWaitMs, err_), err_);
            LIB3_CHECK(OvLib3InDInterfaceQueryDmaEnd(input_, &done, err_), err_);
            // The loop waits in steps of up to two seconds; once two seconds have passed since the
            // DMA started without its end, the part fails.
            if (!done && GetTickCount64() - start >= kTimeoutMs) {
                // The flag is cleared before the cancel, so if the cancel throws the handler below
                // does not cancel a second time.
                dmaStarted = false;
                LIB3_CHECK(OvLib3InDInterfaceCancelDma(input_, err_), err_);
                ReportHere(__LINE__, "Timeout error.");
                OvLib3InDInterfaceEndBlock(input_, err_);
                return false;
            }
        }
        // Both flags are cleared before EndBlock, so a throwing EndBlock is not ended again by the
        // handler.
        dmaStarted = false;
        blockBegun = false;
        LIB3_CHECK(OvLib3InDInterfaceEndBlock(input_, err_), err_);
    } catch (const Lib3Error&) {
        // Leave the input idle so that the next frame starts clean.
        if (dmaStarted) OvLib3InDInterfaceCancelDma(input_, err_);
        if (blockBegun) OvLib3InDInterfaceEndBlock(input_, err_);
        throw;
    }
    // After the last part of a live frame, the read command is sent only when the camera is idle.
    if (mode_ == ModeLive && part == DmaContext::kParts - 1 && TransferStatus() == StatusIdle)
        LIB3_CHECK(OvLib3CallCInterface_0(control_, kFrameReadCommand, err_), err_);
    return true;
}

bool OvDataTransferImpl::ReadPart(int part) {
    return RunReported([&] { return ReadPartOrThrow(part); });
}

void OvDataTransferImpl::UnpackPart(int part) {
    // Without a valid format, the planes may not match the buffers, so nothing is unpacked.
    if (!formatValid_) return;
    Kernels::UnpackVextPart(dma_.Buffer(part), pixelCount_, planes_[part].data());
}

// The background plane of this frame: planes 0, 1, 2 for the first three
// frames after SetBackground, plane 3 from then on; null when subtraction is off.
const uint16_t* OvDataTransferImpl::NextBackground() {
    if (!backgroundEnabled_) return nullptr;
    // After SetBackground the counter gives planes 0, 1 and 2, then plane 3 for every later frame.
    const uint32_t plane = std::min<uint32_t>(backgroundCounter_, 3);
    if (backgroundCounter_ < 3) ++backgroundCounter_;
    const std::vector<uint16_t>& background = backgrounds_[plane];
    // A background shorter than the frame is not used.
    return background.size() >= pixelCount_ ? background.data() : nullptr;
}

bool OvDataTransferImpl::CombineInto(IOvFrame** frame, uint32_t* layout) {
    // A frame whose type could not be negotiated has nothing to combine.
    if (!formatValid_) return false;
    const uint32_t format = ReadField(negotiated_, kFieldFormat);
    IOvFrameMemBuffer* buffer = nullptr;
    frame_.GetCurrent(&buffer);
    buffer->SetFormat(width_, height_, 2);
    uint8_t* pixels = nullptr;
    buffer->GetData(&pixels);
    const uint32_t* planes[DmaContext::kParts] = {planes_[0].data(), planes_[1].data(), planes_[2].data(),
                                                  planes_[3].data()};
    const uint16_t* background = NextBackground();
    // The offset is added only while a background is subtracted.
    Kernels::CombineVextPlanes(planes, pixelCount_, background, background ? Kernels::kVextBackgroundOffset : 0,
                               reinterpret_cast<uint16_t*>(pixels));
    *frame = &frame_;
    *layout = format == kFormatMosaic ? Bayer : Mono;
    return true;
}

// The camera prepares part k + 1 while part k is read and part k - 1 is
// unpacked. Any part that cannot be selected or read fails the frame: a frame
// combined from a stale part would show another frame's pixels as this one's.
bool OvDataTransferImpl::GetFrame(IOvFrame** frame, uint32_t* layout) {
    // The pipeline runs: select 0, check ready; select 1, read 0, check ready; select 2, read 1,
    // check ready, unpack 0; select 3, read 2, check ready, unpack 1; read 3, unpack 2. After the
    // loop, part 3 is unpacked and the frame combined.
    constexpr int kLast = DmaContext::kParts - 1;
    bool ok = SelectPart(0) && FrameReady();
    for (int part = 0; ok && part <= kLast; ++part) {
        if (part < kLast) ok = SelectPart(part + 1);
        ok = ok && ReadPart(part) && (part == kLast || FrameReady());
        if (ok && part > 0) UnpackPart(part - 1);
    }
    if (ok) {
        UnpackPart(kLast);
        ok = RunReported([&] { return CombineInto(frame, layout); });
    }
    // The lock is released on every path, which expects the successful Acquire that took it.
    acquisitionLock_.Leave();
    return ok;
}

bool OvDataTransferImpl::Reserved(uint32_t a, uint32_t, uint32_t c, uint32_t) {
    // The flag is set the first time a equals c and stays set for the process.
    if (a == c) g_reservedFlag = true;
    return g_reservedFlag;
}

bool OvDataTransferImpl::GetState(int32_t* state) {
    CritSecLock guard(stateLock_);
    *state = state_;
    return true;
}

bool OvDataTransferImpl::FindAttribute(uint32_t id, IOvAddOnAttribute** attribute) {
    // attributes_ is refreshed during a read under this lock, so a lookup never meets a
    // half-refreshed set.
    CritSecLock guard(acquisitionLock_);
    void* item = nullptr;
    bool found = attributes_.Find(id, 0, &item);
    *attribute = static_cast<IOvAddOnAttribute*>(item);
    return found;
}

// Under the acquisition lock: a frame being combined never sees half a background.
bool OvDataTransferImpl::SetBackground(uint32_t plane, const uint16_t* pixels) {
    // The copy takes pixelCount_ values from pixels, so the caller must supply at least that many.
    if (plane > 3 || !pixels) return false;
    CritSecLock guard(acquisitionLock_);
    backgrounds_[plane].assign(pixels, pixels + pixelCount_);
    // The reset starts the background sequence again from plane 0.
    backgroundCounter_ = 0;
    return true;
}

bool OvDataTransferImpl::EnableBackground(bool enable) {
    CritSecLock guard(acquisitionLock_);
    // The change applies from the next frame combined, because CombineInto runs under this same
    // lock.
    backgroundEnabled_ = enable ? 1 : 0;
    return true;
}

}  // namespace DllModule::Lib3Wrapper::OvTypeLib::Impl::Vext
