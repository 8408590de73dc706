#pragma once
// Camera option ids and enum values that more than one part of the program
// looks up by number.
#include <cstdint>

namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds {

constexpr uint32_t kExposure = 0x400002;
constexpr uint32_t kFrameRate = 0x400003;
constexpr uint32_t kSyncMode = 0x400004;
constexpr uint32_t kRecordMode = 0x400005;
constexpr uint32_t kRegion = 0x400006;
constexpr uint32_t kFramePosition = 0x400007;
constexpr uint32_t kDataFormat = 0x400008;
constexpr uint32_t kFrameMultiplier = 0x400009;  // VEXT: memory partitions
constexpr uint32_t kVextGain = 0x40000A;
constexpr uint32_t kPretrigger = 0x40000D;
constexpr uint32_t kSyncOutput = 0x400011;
// A camera may offer its synchronisation mode under this id instead of kSyncMode.
constexpr uint32_t kWorkMode = 0x400017;
constexpr uint32_t kFrameIndex = 0x400020;
constexpr uint32_t kFramePercent = 0x400054;
constexpr uint32_t kRateDependent = 0x400055;
// A VEXT scalar that the options pane applies at once, as it does the
// exposure. The simulated library does not offer it, so what the camera
// means by it is not known here; the name says only that it is VEXT's.
constexpr uint32_t kVextExtraScalar = 0x700001;

// Information values (OvLib3GetInfoScalarVal), read-only.
constexpr uint32_t kSensorTemperature = 0x900001;  // °C; the status bar's " T = "
// VEXT: first the frames the memory holds per partition, second the frames of the recorded film.
constexpr uint32_t kTotalFrames = 0x900003;

// Enum values.
constexpr int32_t kSyncOutputStrobe = 2;
constexpr int32_t kSyncSoftwareStart = 4;
constexpr int32_t kSyncExternal = 5;
constexpr int32_t kSyncInternal = 6;
constexpr int32_t kDataFormat8Bit = 17;   // 8-bit data in the high byte of each sample
constexpr int32_t kDataFormat10Bit = 18;  // 10 bits packed
constexpr int32_t kDataFormat12Bit = 19;  // 12 bits packed
constexpr int32_t kDataFormat16Bit = 20;
constexpr int32_t kDataFormatMosaic10Bit = 24;  // GRBG mosaic, 10 bits
constexpr int32_t kDataFormatRgb10Bit = 25;     // 10 bits a colour
constexpr int32_t kDataFormatBgr16Bit = 26;     // 16 bits a colour
constexpr int32_t kSyncRecordOnEdge = 33;       // VEXT: record on the trigger's edge
constexpr int32_t kRecordRing = 37;

// Units of scalar options.
constexpr uint32_t kUnitNative = 0;
constexpr uint32_t kUnitPeriod = 2;
constexpr uint32_t kUnitPercent = 6;
constexpr uint32_t kUnitFramesPerSecond = 31;

}  // namespace DllModule::Lib3Wrapper::OvTypeLib::OptionIds
