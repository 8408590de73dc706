/*
 * Builds the texts that report failed and finished work and writes them to the event log.
 * SystemErrorText turns a Windows error code into its system message, and FillIn puts arguments
 * into a format taken from the resources. LogError and LogNote convert the text to ANSI and hand
 * it to LogCopy; errors go in under the kErrorLine heading.
 */
#include "FailureReport.h"

#include "AppGui/Panes/OutputPaneLogic.h"
#include "Common/AnsiText.h"

namespace AppGui {

std::wstring SystemErrorText(DWORD code) {
    if (code == 0) return {};
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring result = text ? text : L"";
    if (text) LocalFree(text);
    // System messages end in a line break, so every trailing CR, LF and space is dropped and the
    // text can sit inside a sentence.
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' '))
        result.pop_back();
    return result;
}

std::wstring FillIn(std::wstring format, std::initializer_list<std::wstring> arguments) {
    size_t from = 0;
    for (const std::wstring& argument : arguments) {
        const size_t at = format.find(L"%s", from);
        if (at == std::wstring::npos) break;
        format.replace(at, 2, argument);
        // The search goes on after the inserted argument, so a "%s" inside an argument is never
        // replaced. Extra arguments are ignored and extra "%s" stay as they are. Example:
        // FillIn(L"%s in %s", {L"a%s"}) gives L"a%s in %s".
        from = at + argument.size();
    }
    return format;
}

void LogError(DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* log, const std::wstring& text) {
    const std::string line = std::string(kErrorLine) + "\n" + WideToAnsi(text.c_str()) + "\n";
    DllModule::Lib3Wrapper::OvTypeLib::LogCopy(log, line, true);
}

void LogNote(DllModule::Lib3Wrapper::OvTypeLib::IOvLogger* log, const std::wstring& text) {
    DllModule::Lib3Wrapper::OvTypeLib::LogCopy(log, WideToAnsi(text.c_str()) + "\n", false);
}

}  // namespace AppGui
