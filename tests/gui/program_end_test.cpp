// How the GUI test program ends. Wine's DirectDraw draws through OpenGL, and
// the system's OpenGL dispatch library now and then fails an assertion while
// the process unloads it at exit, after every test has run and been reported
// (seen about once in twenty runs). The program therefore ends at once after
// gtest's last line, with gtest's own result, without unloading its modules.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class EndAtOnce : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        std::fflush(stdout);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), unit.Passed() ? 0 : 1);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndAtOnce);
    return true;
}();

}  // namespace
