/*
 * Implements the filter's single input pin, which is also the IStream the AVI multiplexer writes
 * through, and the file handling both share. Samples and IStream calls land in WriteAt, Read and
 * Seek, each under fileMutex_, and share one position_ that each successful write moves to its
 * end. SetFileName only probes that the path can be written; Active opens and truncates the file
 * when the graph starts, and disconnection or a new name closes it. After the first failed write
 * the filter posts EC_ERRORABORT and then drops later writes until the file is opened again.
 */
#include "DShow/FileSinkFilter.h"

#include <cstring>
#include <new>

namespace DShow {

class FileSinkFilter::Pin : public DsBase::InputPin, public IStream {
public:
    explicit Pin(FileSinkFilter& sink) : InputPin(sink, L"in"), sink_(sink) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return InputPin::QueryInterface(iid, object); }
    // Reference counts go to the filter, so a reference to the pin or its IStream keeps the whole
    // filter alive.
    STDMETHODIMP_(ULONG) AddRef() override { return filter_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter_.Release(); }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override {
        // Only stream-typed connections are accepted; S_FALSE refuses the others without being an
        // error code.
        return type.majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }
    HRESULT Active() override {
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        // OpenFile creates or truncates the file and resets the position and the failure flag.
        return sink_.OpenFile();
    }
    HRESULT OnReceive(IMediaSample* sample) override {
        BYTE* data = nullptr;
        HRESULT hr = sample->GetPointer(&data);
        // A sample whose buffer cannot be had is refused with that error, before the lock is
        // taken.
        if (FAILED(hr)) return hr;
        REFERENCE_TIME start = 0, stop = 0;
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        // Stream samples carry their byte position as start time.
        ULONGLONG position = SUCCEEDED(sample->GetTime(&start, &stop)) ? ULONGLONG(start) : sink_.position_;
        // A sample without a time goes at the seek pointer, and WriteAt moves position_ past it,
        // so a following IStream Write continues from there.
        return sink_.WriteAt(position, data, sample->GetActualDataLength(), nullptr);
    }
    STDMETHODIMP EndOfStream() override {
        {
            std::lock_guard<std::mutex> hold(sink_.fileMutex_);
            // Only flushed; the handle stays open.
            if (sink_.file_) FlushFileBuffers(sink_.file_.Get());
        }
        // The event names this filter as the one that finished, and is sent after the lock is
        // released.
        sink_.NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(&sink_)));
        return S_OK;
    }

    // ISequentialStream / IStream: the multiplexer's writes and header rewrites.
    STDMETHODIMP Read(void* data, ULONG size, ULONG* read) override {
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        // Reading with no open file is refused.
        if (!sink_.file_) return E_UNEXPECTED;
        LARGE_INTEGER at;
        at.QuadPart = LONGLONG(sink_.position_);
        DWORD done = 0;
        if (!SetFilePointerEx(sink_.file_.Get(), at, nullptr, FILE_BEGIN) ||
            !ReadFile(sink_.file_.Get(), data, size, &done, nullptr))
            return HRESULT_FROM_WIN32(GetLastError());
        sink_.position_ += done;
        if (read) *read = done;
        // A read cut short by the end of the file gives S_FALSE, with position_ advanced by what
        // was read.
        return done == size ? S_OK : S_FALSE;
    }
    STDMETHODIMP Write(const void* data, ULONG size, ULONG* written) override {
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        return sink_.WriteAt(sink_.position_, data, size, written);
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        LONGLONG base = 0;
        // STREAM_SEEK_SET keeps a base of 0, and so does any unknown origin.
        if (origin == STREAM_SEEK_CUR) base = LONGLONG(sink_.position_);
        if (origin == STREAM_SEEK_END) {
            LARGE_INTEGER size{};
            // With no file open, the end is taken as 0.
            if (sink_.file_) GetFileSizeEx(sink_.file_.Get(), &size);
            base = size.QuadPart;
        }
        // A target before the start is refused and position_ keeps its value; a target past the
        // end is allowed, and a write there extends the file.
        if (base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
        sink_.position_ = ULONGLONG(base + move.QuadPart);
        if (newPosition) newPosition->QuadPart = sink_.position_;
        return S_OK;
    }
    // The size is not reserved; the file grows with the writes.
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override { return S_OK; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override {
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        if (sink_.file_) FlushFileBuffers(sink_.file_.Get());
        return S_OK;
    }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
        if (!stat) return E_POINTER;
        std::memset(stat, 0, sizeof(*stat));
        stat->type = STGTY_STREAM;
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        LARGE_INTEGER size{};
        if (sink_.file_) GetFileSizeEx(sink_.file_.Get(), &size);
        // Every other field stays zero, the name included; with no file open the size is 0.
        stat->cbSize.QuadPart = ULONGLONG(size.QuadPart);
        return S_OK;
    }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

protected:
    HRESULT QueryExtraInterface(REFIID iid, void** object) override {
        // IStream and its base ISequentialStream both give the pin's IStream part.
        if (iid == IID_IStream || iid == IID_ISequentialStream) return DsBase::ReturnInterface<IStream>(this, object);
        return InputPin::QueryExtraInterface(iid, object);
    }
    void BreakConnect() override {
        // Once the base pin has dropped its connection, the file is closed, so a rebuilt chain
        // starts from a fresh open.
        InputPin::BreakConnect();
        std::lock_guard<std::mutex> hold(sink_.fileMutex_);
        sink_.CloseFile();
    }

private:
    FileSinkFilter& sink_;
};

FileSinkFilter* FileSinkFilter::Create() { return new FileSinkFilter(); }

// The pin is made with the filter and deleted in its destructor.
FileSinkFilter::FileSinkFilter() : BaseFilter(CLSID_OvFileSink), pin_(new Pin(*this)) {}

FileSinkFilter::~FileSinkFilter() { delete pin_; }

// Index 0 is the only pin; any other index gives null.
DsBase::BasePin* FileSinkFilter::PinAt(int index) { return index == 0 ? pin_ : nullptr; }

HRESULT FileSinkFilter::QueryExtraInterface(REFIID iid, void** object) {
    if (iid == IID_IFileSinkFilter) return DsBase::ReturnInterface<IFileSinkFilter>(this, object);
    if (iid == IID_IAMFilterMiscFlags) return DsBase::ReturnInterface<IAMFilterMiscFlags>(this, object);
    return E_NOINTERFACE;
}

STDMETHODIMP FileSinkFilter::SetFileName(LPCOLESTR fileName, const AM_MEDIA_TYPE* type) {
    if (!fileName) return E_POINTER;
    std::lock_guard<std::mutex> hold(fileMutex_);
    // A new name closes any open file; the media type argument is not used.
    CloseFile();
    // A file that cannot be written (no folder, no access, in use) is refused
    // here, while the graph is built: a graph whose start failed on its file
    // hung when it was taken apart. The probe neither creates nor truncates:
    // a graph that never runs leaves the disk as it was.
    OwnedHandle probe(
        CreateFileW(fileName, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) return HRESULT_FROM_WIN32(GetLastError());
    // With OPEN_ALWAYS, ERROR_ALREADY_EXISTS tells an existing file from one the probe just made,
    // and only the latter is deleted once the handle is closed.
    const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
    probe.Reset();
    if (created) DeleteFileW(fileName);
    // A refused name leaves fileName_ as it was, though any open file has already been closed.
    fileName_ = fileName;
    return S_OK;
}

STDMETHODIMP FileSinkFilter::GetCurFile(LPOLESTR* fileName, AM_MEDIA_TYPE* type) {
    if (!fileName) return E_POINTER;
    std::lock_guard<std::mutex> hold(fileMutex_);
    // Counts the terminating zero: a 10-character name needs 22 bytes, which the caller frees with
    // CoTaskMemFree.
    const size_t bytes = (fileName_.size() + 1) * sizeof(wchar_t);
    *fileName = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*fileName) return E_OUTOFMEMORY;
    std::memcpy(*fileName, fileName_.c_str(), bytes);
    // The type is always reported as an AVI stream, with every other field, the format block
    // included, left zero.
    if (type) {
        std::memset(type, 0, sizeof(*type));
        type->majortype = MEDIATYPE_Stream;
        type->subtype = MEDIASUBTYPE_Avi;
    }
    return S_OK;
}

HRESULT FileSinkFilter::OpenFile() {
    CloseFile();
    // Without a name from SetFileName, the start fails.
    if (fileName_.empty()) return E_UNEXPECTED;
    file_.Reset(CreateFileW(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    // CREATE_ALWAYS truncates an existing file, so each run writes from byte 0.
    if (!file_) return HRESULT_FROM_WIN32(GetLastError());
    position_ = 0;
    writeFailed_ = false;
    return S_OK;
}

void FileSinkFilter::CloseFile() { file_.Reset(); }

HRESULT FileSinkFilter::WriteAt(ULONGLONG position, const void* data, ULONG size, ULONG* written) {
    // E_UNEXPECTED with no open file, also for samples that arrive after a close.
    if (!file_) return E_UNEXPECTED;
    // After a failed write the file cannot become a whole film: later writes
    // are dropped, so that the multiplexer still stops (a failed stop left
    // the graph impossible to take apart), and the owner removes the file.
    if (writeFailed_) {
        if (written) *written = size;
        return S_OK;
    }
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(position);
    DWORD done = 0;
    if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN) ||
        !WriteFile(file_.Get(), data, size, &done, nullptr) || done != size) {
        // A short write with no system error is taken as a full disk; otherwise the system's own
        // error is reported.
        const HRESULT hr = HRESULT_FROM_WIN32(done != size && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError());
        // The multiplexer may not pass the failure on: the graph's owner
        // learns of the first one from us, so that the film is stopped.
        if (!writeFailed_) NotifyEvent(EC_ERRORABORT, hr, 0);
        // The flag stays set until OpenFile clears it on the next start.
        writeFailed_ = true;
        return hr;
    }
    // position_ follows the end of each successful write, whether its place came from a sample
    // time or from the seek pointer.
    position_ = position + done;
    if (written) *written = done;
    return S_OK;
}

}  // namespace DShow
