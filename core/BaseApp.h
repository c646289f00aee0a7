// The engine thread: opens the canvas window, runs the engine in the canvas
// framework's loop, and forwards the engine's requests to the panel.
#pragma once

#include <atomic>

#include <wx/thread.h>

#include "core/Forwarders.h"
#include "core/MyOfAppGlutWindow.h"

class corvelApp;
class PanelLink;

class BaseApp : public wxThread, public Forwarders {
public:
    // The one instance, created on first use.
    static BaseApp* Instance();
    // Start-up of the engine as the panel's constructor runs it: the instance,
    // the panel stored in it (may be null: the forwarders then do nothing),
    // registerFrame, then the detached thread is created and run.
    static BaseApp* StartEngine(PanelLink* panel);

    void registerFrame();

    // ---- forwarders: called on the engine thread, act on the panel on the
    // main thread in call order, each done before the call returns, but for
    // those that may open a modal window (NewDialog, LoadDialog, Save,
    // SaveAsDialog), which are posted ----
    void NewDialog() override;
    void LoadDialog() override;
    void Save() override;
    void SaveAsDialog() override;
    void SliderSize(int n) override;
    void SliderEraserSize(int n) override;
    void ZoomPlusClick() override;
    void ZoomMinusClick() override;
    void ZoomResetClick() override;
    void BrushClick() override;
    void EraserClick() override;
    void HelpSelected() override;
    void OnTop() override;
    void Show(bool show) override;
    void SetCloseEvent(bool close) override;
    // Posted without waiting: the engine goes on with its work at once.
    void BusyCursor(bool busy) override;

    MyOfAppGlutWindow window;
    std::atomic<corvelApp*> app{nullptr};  // set once by Entry, read by the key handlers
    PanelLink* frame = nullptr;            // set once before the thread runs
    int canvasWidth;
    int canvasHeight;
    bool started = false;  // the thread runs and must be waited for

    static BaseApp* m_pInstance;

    // Waits for the engine thread to end (after an exit request it leaves its
    // loop) and deletes the thread object. Main thread, once the toolkit's
    // loop has ended.
    static void StopAndWait();

protected:
    BaseApp();
    ExitCode Entry() override;

private:
    template <class F> void forward(F action);
    template <class F> void post(F action);
    template <class F> void postFromCanvas(F action);
};
