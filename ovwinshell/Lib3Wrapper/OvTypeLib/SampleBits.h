#pragma once
// How many significant bits the samples of a camera's frames carry (at the
// high end of each 16-bit sample): what the sensor's top value is.
#include <cstdint>

#include "Kernels/VextUnpack.h"
#include "Lib3Wrapper/OvTypeLib/IOvSystem.h"
#include "Lib3Wrapper/OvTypeLib/OptionIds.h"

namespace DllModule::Lib3Wrapper::OvTypeLib {

// A VEXT camera delivers its packed 10-bit samples; a ZEL camera what its data
// format keeps (dataFormat null: the camera has no such option). Formats not
// known here count as 16 bits.
inline uint32_t FrameSampleBits(uint32_t systemType, const int32_t* dataFormat) {
    if (systemType == VextSystemType) return Kernels::kVextSampleBits;
    if (!dataFormat) return 16;
    switch (*dataFormat) {
        case OptionIds::kDataFormat8Bit:
            return 8;
        case OptionIds::kDataFormat10Bit:
        case OptionIds::kDataFormatMosaic10Bit:
        case OptionIds::kDataFormatRgb10Bit:
            return 10;
        case OptionIds::kDataFormat12Bit:
            return 12;
        default:
            return 16;
    }
}

}  // namespace DllModule::Lib3Wrapper::OvTypeLib
