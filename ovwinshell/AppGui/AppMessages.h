#pragma once
// The private window messages of the program (WM_APP + n). The imaging code's
// own ones come from Render/RenderMessages.h and the zoom window's from the
// window framework; the others are defined here.
#include <windows.h>

#include "AppGui/Framework/ZoomMessages.h"
#include "Render/RenderMessages.h"

// From an option holder to its options pane (posted): lParam = option id.
#define UWM_OPTION_CHANGED 0x8002

// From the panes and the recording panel to the main window, which they do not own.
#define UWM_SHOW_OUTPUT 0x8005  // the log pane has an error entry
#define UWM_REAPPLY_OPTIONS 0x8010
#define UWM_WRITE_OPTIONS 0x8012  // lParam = file path
#define UWM_CAPTURE_STATE 0x8013  // wParam = mode, lParam = text
#define UWM_FRAME_VIEW 0x8014     // passed on to the frame view
#define UWM_STATUS_NOTE 0x8019    // lParam = text for the status bar's first part

// The recording panel's export graph has events; lParam = the export's tag.
#define UWM_GRAPH_EVENT 0x8018

// Across threads: a report reaches the log pane's own window; lParam = text.
#define UWM_LOG_TEXT 0x8017

// To other windows.

static_assert(UWM_FRAME_INDEX == 0x8007 && UWM_SEQUENCE_END == 0x8008 && UWM_FRAME_SIZE == 0x800A,
              "the imaging messages share this numbering");
static_assert(UWM_GET_ZOOM == 0x800B && UWM_SET_ZOOM == 0x800C, "the zoom window's messages share this numbering");
