#pragma once
// The messages a zoom window (ZoomWindow.h) answers, for a pane that asks its
// host for the zoom or has it set again. The values lie in the program's
// private range; AppMessages.h leaves them to the framework.
#include <windows.h>

// Returns the zoom.
constexpr UINT UWM_GET_ZOOM = 0x800B;
// wParam = the zoom to set.
constexpr UINT UWM_SET_ZOOM = 0x800C;
