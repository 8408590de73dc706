#pragma once
// The program's words and steps for the frame view's zoom levels
// (Framework/Zoom.h): the caption shown in the status bar and the toolbar's
// tooltips, and the zoom-in and zoom-out commands.
#include "AppGui/Framework/Zoom.h"

namespace AppGui {

// The caption of a zoom, e.g. "(Масштаб 150%)", written into one buffer
// shared by every caller (valid until the next call).
const wchar_t* ZoomCaption(int zoom);

// The main window's +10% and -10% steps: from a fitting mode both go to 100;
// up stops at 800; down goes in tens while the zoom is at least 40, else to 30.
int ZoomStepUp(int zoom);
int ZoomStepDown(int zoom);

}  // namespace AppGui
