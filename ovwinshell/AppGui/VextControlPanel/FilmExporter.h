#pragma once
// Film export of the recording panel: the "Файл", "Формат" and "Кодек"
// controls, the checks on the target, the film's settings companion, and one
// export from its start to its end, either as a TIFF series (a FileWriter
// thread) or as an AVI film (the capture graph with our source filter and the
// chosen compressor). An export is one transaction: its format, fragment,
// file and display settings are fixed when it starts, it ends exactly once
// (late ends of earlier exports are told apart by a tag), a failure stops it
// and closes its file, and the user is told what is on disk. While an export
// runs, the exporter is a user of the session's data transfer: closing the
// camera ends it first.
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
    // Ends a running export; the compressors go before the graph, the graph
    // before the TIFF writer.
    ~FilmExporter();

    // Fills the format and compressor lists and hands the panel's window to the source filter.
    void Init();
    DShow::CaptureGraph& Graph() { return graph_; }

    // The "Сохранить фрагмент" command.
    void Save();
    // Stop pressed while saving.
    void Stop();
    // UWM_SEQUENCE_END while saving: the TIFF writer's end (its reason and
    // tag); any other sender's end is ignored.
    void WriterEnded(WPARAM reason, LPARAM tag);
    // UWM_GRAPH_EVENT: the AVI graph has events (tag: the export they were watched for).
    void GraphEvents(LPARAM tag);
    // Frame `index` was written.
    void ShowProgress(int32_t index);

    void FormatChanged();
    void CodecChanged();
    void Browse();

    // The camera is being closed: a running export ends, and the user is told what was saved.
    void StopUsingTransfer() override;

private:
    enum class Outcome { Complete, Stopped, Closed, Failed };
    // One export, from its start to its end: what it writes, taken when it starts.
    struct Export {
        LPARAM tag = 0;  // 0: none runs
        Format format = FormatAvi;
        std::wstring target;  // the AVI file, or the folder of the TIFF files
        int32_t frames = 0;   // of the fragment
    };

    bool FragmentInFilm(int32_t first, int32_t last);
    bool PrepareAviTarget(const std::wstring& name);
    void EnterSaving();
    void StartTiff(int32_t first, int32_t last);
    void StartAvi(const std::wstring& name, int32_t first, int32_t last);
    // Ends the running export once: halts it, closes its file, keeps what is
    // readable, tells the user and returns to playback.
    void End(Outcome outcome, const std::wstring& why = {});
    // Halts the running writer; the frames it saved, or -1 for an AVI film.
    int32_t Halt(const Export& done);
    void Tell(const Export& done, Outcome outcome, const std::wstring& why, int32_t saved, bool removed);
    std::wstring AbortText(HRESULT cause);
    void ReturnToPlayback(const std::wstring& status);
    void ShowBox(const std::wstring& text, UINT icon);
    void NormaliseFileName();
    void FillCodecList();
    Format SelectedFormat() const;

    PanelControls& controls_;
    PanelState& state_;
    CameraSession& session_;
    Playback& playback_;
    Export running_;
    LPARAM lastTag_ = 0;
    // Members end in reverse order: the compressors, the graph, then the TIFF writer.
    std::unique_ptr<Render::FileWriter> tiffWriter_;
    DShow::CaptureGraph graph_;
    ComPtr<IBaseFilter> compressor_;
    std::vector<DShow::CompressorEntry> compressors_;
};

}  // namespace AppGui::VextPanel
