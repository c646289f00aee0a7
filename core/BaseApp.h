// The engine thread: opens the canvas window, runs the engine in the canvas
// framework's loop, and forwards the engine's requests to the panel.
#pragma once

#include <atomic>

#include <wx/thread.h>

#include "core/MyOfAppGlutWindow.h"

class corvelApp;
class PanelLink;

class BaseApp : public wxThread {
public:
    // The one instance, created on first use.
    static BaseApp* Instance();
    // Start-up of the engine as the panel's constructor runs it: the instance,
    // the panel stored in it (may be null: the forwarders then do nothing),
    // registerFrame, then the detached thread is created and run.
    static BaseApp* StartEngine(PanelLink* panel);

    void registerFrame();

    // ---- forwarders: called on the engine thread, act on the panel on the
    // main thread in call order, each done before the call returns ----
    void NewDialog();
    void LoadDialog();
    void Save();
    void SaveAsDialog();
    void SliderSize(int n);
    void SliderEraserSize(int n);
    void ZoomPlusClick();
    void ZoomMinusClick();
    void ZoomResetClick();
    void BrushClick();
    void EraserClick();
    void HelpSelected();
    void OnTop();
    void Show(bool show);
    void SetCloseEvent(bool close);

    MyOfAppGlutWindow window;
    std::atomic<corvelApp*> app{nullptr};  // set once by Entry, read by the key handlers
    PanelLink* frame = nullptr;            // set once before the thread runs
    int canvasWidth;
    int canvasHeight;

    static BaseApp* m_pInstance;

protected:
    BaseApp();
    ExitCode Entry() override;

private:
    template <class F> void forward(F action);
};
