#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include "Common/CritSec.h"
#include "OvTypeLib/IOvLogger.h"

namespace DllModule::Lib3Wrapper {

// Keeps a failure that is reported again and again from reaching the logger
// more than once: a loop that retries a failing call (a camera that stopped
// answering) tells the user once per kind of failure. A filter acts on the
// reports made on a thread while a Scope for it lives on that thread; the
// reports are still stored as the last message.
class RepeatFilter {
public:
    // A silent filter tells no report at all: for a reader in the
    // background whose failures the reader the user watches tells.
    explicit RepeatFilter(bool silent = false) : silent_(silent) {}

    class Scope {
    public:
        explicit Scope(RepeatFilter& filter);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RepeatFilter* previous_;
    };

    // Every kind is told again from now on.
    void Forget();
    // Reports made under the filter so far, told or not.
    uint32_t Reports() const { return reports_.load(); }

private:
    friend class MessageSink;
    // Counts the report; true when its kind has not been told since the last Forget.
    bool FirstOfKind(const std::string& kind);

    const bool silent_;
    CritSec lock_;
    std::set<std::string> told_;
    std::atomic<uint32_t> reports_{0};
};

// The process-wide receiver of error reports: keeps the last text and hands a
// copy of each report to the installed logger, serialising all threads.
class MessageSink {
public:
    static MessageSink& Instance();

    // Formats "title\ntext", stores it and forwards a copy; returns the stored
    // text. `kind` names the failure for a RepeatFilter (the text when null).
    const char* Report(const char* title, const char* text, bool alert, const char* kind = nullptr);
    // The same for conditions the layer detects itself, with a source position
    // (which is the failure's kind).
    const char* ReportAt(const char* title, const char* sourcePath, int line, const char* text, bool alert);

    // Stored by system creation; never cleared, not reference-counted.
    void SetLogger(OvTypeLib::IOvLogger* logger);
    std::string GetLastMessage();

private:
    const char* Store(const char* formatted, bool truncated, bool alert, const std::string& kind);

    CritSec lock_;
    std::string lastMessage_;
    OvTypeLib::IOvLogger* logger_ = nullptr;
};

}  // namespace DllModule::Lib3Wrapper
