/*
 * Creates a small window whose procedure counts the renderer's notification messages. It also
 * records the index of each frame-index message and the reason of each sequence-end message, in
 * arrival order. Tests pass its window handle to the code under test. They then call Pump or
 * PumpUntil on the test's thread so that the posted messages reach Proc.
 */
#pragma once
// A window on the test's thread that counts what the renderer tells it.
#include <windows.h>

#include "AppGui/Resources/resource.h"

#include <cstdint>
#include <vector>

#include "Render/PrivateRenderer.h"
#include "Render/RenderMessages.h"
#include "support/MessagePump.h"

namespace ovtest {

class Notifications {
public:
    Notifications() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Notifications::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"OvTestNotifications";
        RegisterClassW(&wc);
        window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        // Proc finds the object through this pointer. Messages sent while CreateWindowW is still
        // running see null and only go to DefWindowProcW.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Notifications() { DestroyWindow(window); }
    void Pump() { ovtest::Pump(); }
    template <class Pred>
    bool PumpUntil(Pred pred) {
        return ovtest::PumpUntil(pred);
    }

    HWND window;
    int statusTicks = 0, pauseCommands = 0, frameIndexes = 0, sequenceEnds = 0;
    std::vector<int32_t> indexes;    // of every UWM_FRAME_INDEX, in order
    std::vector<WPARAM> endReasons;  // of every UWM_SEQUENCE_END, in order

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Notifications*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self) {
            if (message == UWM_STATUS_TICK) ++self->statusTicks;
            // Pause requests arrive as WM_COMMAND and are counted only when the low word of wParam
            // is ID_PAUSE_INPUT.
            if (message == WM_COMMAND && LOWORD(wParam) == ID_PAUSE_INPUT) ++self->pauseCommands;
            if (message == UWM_FRAME_INDEX) {
                ++self->frameIndexes;
                self->indexes.push_back(int32_t(lParam));
            }
            if (message == UWM_SEQUENCE_END) {
                ++self->sequenceEnds;
                self->endReasons.push_back(wParam);
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

}  // namespace ovtest
