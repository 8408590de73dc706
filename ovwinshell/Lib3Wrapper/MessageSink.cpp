/*
 * Receives error reports and hands each to the installed logger at most once per kind under a
 * thread's RepeatFilter. Report and ReportAt format into a 1024-byte buffer and mark truncation,
 * then Store keeps the text as the last message. Store forwards the text unless the calling
 * thread's filter has already told that kind. Scope installs a filter in a thread_local slot and
 * restores the previous one. The sink's lock is held through Store, and the filter's own lock is
 * taken inside it.
 */
#include "MessageSink.h"

#include <windows.h>
#include <cstdio>
#include <cstring>

namespace DllModule::Lib3Wrapper {

namespace {
constexpr size_t kBufferSize = 1024;
const char* const kTruncatedNote = "\n warning: message truncated.";

// snprintf reports the length it wanted; anything past 1023 characters was cut.
bool Truncated(int wanted) { return wanted < 0 || wanted >= static_cast<int>(kBufferSize); }

// The filter of the reports made on this thread (none by default).
thread_local RepeatFilter* t_filter = nullptr;
}  // namespace

// Saving the previous filter lets scopes nest; each must end on its thread in reverse order of
// creation.
RepeatFilter::Scope::Scope(RepeatFilter& filter) : previous_(t_filter) { t_filter = &filter; }

RepeatFilter::Scope::~Scope() { t_filter = previous_; }

void RepeatFilter::Forget() {
    CritSecLock guard(lock_);
    told_.clear();
}

bool RepeatFilter::FirstOfKind(const std::string& kind) {
    // The report is counted before the silent check, so Reports() includes reports a silent filter
    // swallows.
    ++reports_;
    if (silent_) return false;
    CritSecLock guard(lock_);
    // insert's second is true only for a kind not already in the set since the last Forget.
    return told_.insert(kind).second;
}

const char* MessageSink::Report(const char* title, const char* text, bool alert, const char* kind) {
    CritSecLock guard(lock_);
    char buffer[kBufferSize];
    int wanted = std::snprintf(buffer, sizeof buffer, "%s\n%s", title, text);
    buffer[kBufferSize - 1] = '\0';
    // Without an explicit kind, two reports with identical text count as the same failure.
    return Store(buffer, Truncated(wanted), alert, kind ? kind : text);
}

const char* MessageSink::ReportAt(const char* title, const char* sourcePath, int line, const char* text, bool alert) {
    CritSecLock guard(lock_);
    char buffer[kBufferSize];
    int wanted =
        std::snprintf(buffer, sizeof buffer, "%s\nFile: %s\nLine: %d\nText: %s", title, sourcePath, line, text);
    buffer[kBufferSize - 1] = '\0';
    // The kind is "path:line", so every report from one call site is one kind.
    return Store(buffer, Truncated(wanted), alert, std::string(sourcePath) + ":" + std::to_string(line));
}

// Called with the lock held.
const char* MessageSink::Store(const char* formatted, bool truncated, bool alert, const std::string& kind) {
    lastMessage_ = formatted;
    if (truncated) lastMessage_ += kTruncatedNote;
    // With no filter on this thread, every report goes to the logger.
    if (!t_filter || t_filter->FirstOfKind(kind)) OvTypeLib::LogCopy(logger_, lastMessage_, alert);
    return lastMessage_.c_str();
}

void MessageSink::SetLogger(OvTypeLib::IOvLogger* logger) {
    CritSecLock guard(lock_);
    logger_ = logger;
}

std::string MessageSink::GetLastMessage() {
    CritSecLock guard(lock_);
    return lastMessage_;
}

}  // namespace DllModule::Lib3Wrapper
