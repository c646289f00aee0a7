#include "core/BaseApp.h"

#include "core/GlobalState.h"
#include "core/PanelLink.h"
#include "core/corvelApp.h"
#include "ofw/ofAppRunner.h"
#include "platform/Platform.h"

BaseApp* BaseApp::m_pInstance = nullptr;

// Joinable: the application object waits for the engine to finish before the
// process ends.
BaseApp::BaseApp() : wxThread(wxTHREAD_JOINABLE), canvasWidth(960), canvasHeight(682 + 2 * f_borderHeight) {}

BaseApp* BaseApp::Instance() {
    if (!m_pInstance) m_pInstance = new BaseApp();
    return m_pInstance;
}

BaseApp* BaseApp::StartEngine(PanelLink* panel) {
    BaseApp* b = Instance();
    b->frame = panel;
    b->registerFrame();
    if (b->Create() == wxTHREAD_NO_ERROR && b->Run() == wxTHREAD_NO_ERROR) b->started = true;
    return b;
}

void BaseApp::registerFrame() { MyOfAppGlutWindow::baseApp = this; }

wxThread::ExitCode BaseApp::Entry() {
    if (!ofSetupOpenGL(&window, canvasWidth, canvasHeight, OF_WINDOW)) return (ExitCode)1;
    corvelApp* engine = new corvelApp();
    engine->baseApp = this;
    app = engine;
    ofRunApp(engine);
    return 0;
}

template <class F> void BaseApp::forward(F action) {
    if (!frame) return;
    PanelLink* panel = frame;
    plat::RunOnMainThread([panel, action] { action(panel); });
}

// For actions that may open a modal window (the save-file selector): posted
// behind the earlier ones without waiting, so the canvas keeps running while
// the window is open.
template <class F> void BaseApp::post(F action) {
    if (!frame) return;
    PanelLink* panel = frame;
    plat::PostToMainThread([panel, action] { action(panel); });
}

// For what the canvas's keys and its close question ask of the panel that
// may open a modal window (the save selector, the save question before a
// new or opened artwork): posted without waiting, as above, and the windows
// it opens belong to the canvas.
template <class F> void BaseApp::postFromCanvas(F action) {
    if (!frame) return;
    PanelLink* panel = frame;
    plat::PostToMainThread([panel, action] {
        plat::CanvasRequest fromCanvas;
        action(panel);
    });
}

void BaseApp::StopAndWait() {
    if (!m_pInstance || !m_pInstance->started) return;
    m_pInstance->started = false;
    m_pInstance->Wait();
    // A joined thread's object is deleted, so the toolkit does not count it
    // as a thread still running at exit.
    MyOfAppGlutWindow::baseApp = nullptr;
    delete m_pInstance;
    m_pInstance = nullptr;
}

void BaseApp::NewDialog() { postFromCanvas([](PanelLink* p) { p->NewDialog(); }); }
void BaseApp::LoadDialog() { postFromCanvas([](PanelLink* p) { p->LoadDialog(); }); }
void BaseApp::Save() { postFromCanvas([](PanelLink* p) { p->Save(); }); }
void BaseApp::SaveAsDialog() { postFromCanvas([](PanelLink* p) { p->SaveDialog(); }); }
void BaseApp::SliderSize(int n) { forward([n](PanelLink* p) { p->SliderSize(n); }); }
void BaseApp::SliderEraserSize(int n) { forward([n](PanelLink* p) { p->SliderEraserSize(n); }); }
void BaseApp::ZoomPlusClick() { forward([](PanelLink* p) { p->ZoomPlusClick(); }); }
void BaseApp::ZoomMinusClick() { forward([](PanelLink* p) { p->ZoomMinusClick(); }); }
void BaseApp::ZoomResetClick() { forward([](PanelLink* p) { p->ZoomResetClick(); }); }
void BaseApp::BrushClick() { forward([](PanelLink* p) { p->BrushClick(); }); }
void BaseApp::EraserClick() { forward([](PanelLink* p) { p->EraserClick(); }); }
void BaseApp::HelpSelected() { forward([](PanelLink* p) { p->HelpSelected(); }); }
void BaseApp::OnTop() { forward([](PanelLink* p) { p->OnTop(); }); }
void BaseApp::Show(bool show) { forward([show](PanelLink* p) { p->ShowPanel(show); }); }
void BaseApp::SetCloseEvent(bool close) { forward([close](PanelLink* p) { p->SetCloseEvent(close); }); }
void BaseApp::BusyCursor(bool busy) { post([busy](PanelLink* p) { p->BusyCursor(busy); }); }
