// The application object: runs the tool panel on the main thread and
// handles the key events no panel window took.
#pragma once

#include <functional>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/frame.h>

class PanelLink;

class Corvel1_0App : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void SetFocus(wxFocusEvent& event);

    PanelLink* frame = nullptr;  // the tool panel; never deleted

    // Builds the tool panel (the program sets it before the toolkit starts,
    // so that this layer needs no knowledge of the panel's class).
    static std::function<wxFrame*()> panelFactory;

private:
    wxDECLARE_EVENT_TABLE();
};

// Border values from the system frame metric: the width is the metric less
// 4, the height step 1; both 0 when that difference is not positive.
void setBorderValues(int frameMetric);
// What the application does once its main loop has ended, however it ended:
// asks for the exit (code 0 unless one was asked for before) and ends the
// engine.
void endAfterMainLoop();
// The application's key handlers on a key code: true when the event is
// passed on (skipped).
bool appKeyDown(int keyCode);
bool appKeyUp(int keyCode);
