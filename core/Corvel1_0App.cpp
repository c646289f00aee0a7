#include "core/Corvel1_0App.h"

#include <wx/image.h>

#include "core/BaseApp.h"
#include "core/GlobalState.h"
#include "core/PanelLink.h"
#include "core/corvelApp.h"
#include "platform/Platform.h"

wxBEGIN_EVENT_TABLE(Corvel1_0App, wxApp)
    EVT_KEY_DOWN(Corvel1_0App::OnKeyDown)
    EVT_KEY_UP(Corvel1_0App::OnKeyUp)
    EVT_SET_FOCUS(Corvel1_0App::SetFocus)
wxEND_EVENT_TABLE()

std::function<wxFrame*()> Corvel1_0App::panelFactory;

void setBorderValues(int frameMetric) {
    int width = frameMetric - 4;
    if (width <= 0) {
        f_borderWidth = 0;
        f_borderHeight = 0;
    } else {
        f_borderWidth = width;
        f_borderHeight = 1;
    }
}

namespace {
// The engine's pan flag, once both the panel and the engine object exist.
void setSpace(bool down) {
    if (!bFrame || !BaseApp::m_pInstance) return;
    if (corvelApp* app = BaseApp::m_pInstance->app.load()) app->spaceDown = down;
}
}  // namespace

bool appKeyDown(int keyCode) {
    switch (keyCode) {
        case 32:
            setSpace(true);
            return true;
        case 43:
            if (BaseApp::m_pInstance && BaseApp::m_pInstance->frame) BaseApp::m_pInstance->frame->ZoomPlusClick();
            return false;
        case 9:
        case 13:
        case 370:
            return false;
        default:
            return true;
    }
}

bool appKeyUp(int keyCode) {
    if (keyCode == 32) setSpace(false);
    return true;
}

bool Corvel1_0App::OnInit() {
    plat::setToolkitRunning(true);
    wxInitAllImageHandlers();
    plat::compactControlStyle();
    setBorderValues(plat::FrameMetric());
    // Known before the engine starts: its canvas joins the toolkit's windows.
    plat::noteToolkitGroupLeader();
    // The panel's constructor starts the engine.
    wxFrame* panel = panelFactory ? panelFactory() : nullptr;
    if (!panel) return false;
    frame = dynamic_cast<PanelLink*>(panel);
    panel->Show(true);
    SetTopWindow(panel);
    bFrame = true;
    return true;
}

void endAfterMainLoop() {
    // However the main loop ended, the engine ends too: it starts no further
    // frame, frees its buffers on its own thread and returns, and the process
    // ends from here once it has. An exit asked for earlier keeps its code.
    plat::requestToolkitExit(0);
    plat::setToolkitRunning(false);
    BaseApp::StopAndWait();
}

int Corvel1_0App::OnExit() {
    endAfterMainLoop();
    return wxApp::OnExit();
}

void Corvel1_0App::OnKeyDown(wxKeyEvent& event) {
    if (appKeyDown(event.GetKeyCode())) event.Skip();
}

void Corvel1_0App::OnKeyUp(wxKeyEvent& event) {
    if (appKeyUp(event.GetKeyCode())) event.Skip();
}

void Corvel1_0App::SetFocus(wxFocusEvent&) {}
