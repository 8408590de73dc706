#pragma once
// Film export of the recording panel: the "Файл", "Формат" and "Кодек"
// controls, the checks on the target, the film's settings companion, and one
// export from its start to its end, either as a TIFF series (a FileWriter
// thread) or as an AVI film (the capture graph with our source filter and the
// chosen compressor). While an export runs, the exporter is a user of the
// session's data transfer: closing the camera stops it first.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppGui/VextControlPanel/PanelControls.h"
#include "Common/Owned.h"
#include "DShow/CaptureGraph.h"
#include "DShow/Compressors.h"
#include "Lib3Wrapper/OvTypeLib/TransferUser.h"
#include "Render/FileWriter.h"

namespace AppGui {
class CameraSession;
}

namespace AppGui::VextPanel {

class Playback;

enum Format { FormatAvi = 0, FormatTif = 1 };

class FilmExporter : public DllModule::Lib3Wrapper::OvTypeLib::TransferUser {
public:
    FilmExporter(PanelControls& controls, PanelState& state, CameraSession& session, Playback& playback)
        : controls_(controls), state_(state), session_(session), playback_(playback) {}
    // Stops a running export; the compressors go before the graph, the graph
    // before the TIFF writer.
    ~FilmExporter();

    // Fills the format and compressor lists and hands the panel's window to the source filter.
    void Init();
    DShow::CaptureGraph& Graph() { return graph_; }

    // The "Сохранить фрагмент" command.
    void Save();
    // Stop pressed while saving: the export halts and its end follows.
    void Stop();
    // The export's end (UWM_SEQUENCE_END with its reason).
    void Ended(WPARAM reason);
    // Frame `index` was written.
    void ShowProgress(int32_t index);

    void FormatChanged();
    void CodecChanged();
    void Browse();

    void StopUsingTransfer() override;

private:
    bool FragmentInFilm(int32_t first, int32_t last);
    bool PrepareAviTarget(const std::wstring& name);
    void EnterSaving();
    void StartTiff(int32_t first, int32_t last);
    void StartAvi(const std::wstring& name, int32_t first, int32_t last);
    // Halts the export and ends its use of the transfer.
    void Finish();
    void ReturnToPlayback();
    void ReportWriteFailure();
    void NormaliseFileName();
    void FillCodecList();
    Format SelectedFormat() const;

    PanelControls& controls_;
    PanelState& state_;
    CameraSession& session_;
    Playback& playback_;
    // The running export's format, taken when it starts.
    Format running_ = FormatAvi;
    // Members end in reverse order: the compressors, the graph, then the TIFF writer.
    std::unique_ptr<Render::FileWriter> tiffWriter_;
    DShow::CaptureGraph graph_;
    ComPtr<IBaseFilter> compressor_;
    std::vector<DShow::CompressorEntry> compressors_;
};

}  // namespace AppGui::VextPanel
