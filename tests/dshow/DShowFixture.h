/*
 * SetUp starts COM in single-threaded apartment mode for the test thread and creates a hidden
 * message-only window that stores a pointer to the fixture's notifications_ vector in its user
 * data. WindowProc keeps only the frame-index and sequence-end messages, each with its lParam, in
 * that vector. Notifications() dispatches whatever is queued for the window and then returns a
 * copy of everything recorded so far, so entries pile up until ClearNotifications. TearDown
 * destroys the window before it uninitializes COM.
 */
#pragma once
// COM for the test thread, a message-only window that records the filter's
// notifications, and the registered source filter created through COM.
#include <windows.h>
#include <dshow.h>
#include <gtest/gtest.h>

#include <vector>

#include "Common/Owned.h"
#include "IOvSourceControl.h"
#include "Render/RenderMessages.h"

namespace dshowtest {

// Compares both fields, so tests can check whole recorded sequences with ==.
struct Notification {
    UINT message;
    LPARAM value;
    bool operator==(const Notification& other) const { return message == other.message && value == other.value; }
};

class DShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        // The static initializer runs once per process, so the class is registered only once; a
        // second RegisterClassW for the same name would fail and break every later test's SetUp.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &DShowTest::WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"OvDShowTestNotify";
            return RegisterClassW(&wc);
        }();
        ASSERT_NE(windowClass, 0);
        window_ = CreateWindowW(L"OvDShowTestNotify", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // WindowProc finds the list through this pointer; any message dispatched before this call
        // reads zero and is not recorded.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&notifications_));
    }
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        CoUninitialize();
    }

    // The filter from the registered ovdsource.dll.
    static ComPtr<IBaseFilter> CreateSource() {
        ComPtr<IBaseFilter> filter;
        EXPECT_EQ(
            CoCreateInstance(CLSID_OvSourceFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.PutVoid()),
            S_OK);
        return filter;
    }

    // Notifications posted so far (drains the queue).
    std::vector<Notification> Notifications() {
        MSG msg;
        while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        return notifications_;
    }

    void ClearNotifications() {
        // Drains the queue first, so posted but undispatched notifications cannot reappear after
        // the clear.
        Notifications();
        notifications_.clear();
    }

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Only lParam is kept; wParam is dropped, and every other message goes to the default
        // procedure.
        if (message == UWM_FRAME_INDEX || message == UWM_SEQUENCE_END) {
            auto* list = reinterpret_cast<std::vector<Notification>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (list) list->push_back({message, lParam});
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    std::vector<Notification> notifications_;
};

}  // namespace dshowtest
