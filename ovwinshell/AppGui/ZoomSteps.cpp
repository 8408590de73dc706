/*
 * Turns a zoom level into its caption and steps it by tens. A negative zoom counts as a fitting
 * mode: both steps turn it into kZoomNatural.
 */
#include "ZoomSteps.h"

#include <algorithm>
#include <cwchar>

namespace AppGui {

const wchar_t* ZoomCaption(int zoom) {
    static wchar_t caption[260];
    switch (zoom) {
        case kZoomFitWhole:
            std::wcscpy(caption, L"(Масштаб \"Полностью\")");
            break;
        case kZoomFitWidth:
            std::wcscpy(caption, L"(Масштаб \"По ширине\")");
            break;
        case kZoomFitHeight:
            std::wcscpy(caption, L"(Масштаб \"По высоте\")");
            break;
        default:
            // The percent sign is passed as an argument, so the format string holds no literal %.
            std::swprintf(caption, 260, L"(Масштаб %d%ls)", zoom, L"%");
            break;
    }
    return caption;
}

int ZoomStepUp(int zoom) {
    if (zoom < 0) return kZoomNatural;
    // For example 795 goes to 805, clamped to kZoomMax.
    return std::min(zoom + 10, kZoomMax);
}

int ZoomStepDown(int zoom) {
    if (zoom < 0) return kZoomNatural;
    // 45 goes to 35, while 40 and 35 both go to 30.
    return zoom >= 40 ? zoom - 10 : 30;
}

}  // namespace AppGui
