// What the engine thread asks of the tool panel. The panel window implements
// it; the engine never sees the panel's own class, so the engine side builds
// and runs without any panel.
#pragma once

class PanelLink {
public:
    virtual ~PanelLink() {}
    // The New and Open commands for the canvas's keys: a changed picture is
    // offered for saving first, as File > New and File > Open do; the New
    // artwork or Open dialog comes up unless the answer was Yes or Cancel.
    virtual void NewDialog() = 0;
    virtual void LoadDialog() = 0;
    virtual void Save() = 0;
    virtual void SaveDialog() = 0;
    virtual void SliderSize(int n) = 0;          // slider and its text, no scroll event
    virtual void SliderEraserSize(int n) = 0;
    virtual void ZoomPlusClick() = 0;
    virtual void ZoomMinusClick() = 0;
    virtual void ZoomResetClick() = 0;
    virtual void BrushClick() = 0;
    virtual void EraserClick() = 0;
    virtual void HelpSelected() = 0;
    virtual void OnTop() = 0;
    virtual void ShowPanel(bool show) = 0;
    virtual void SetCloseEvent(bool close) = 0;
    virtual void BusyCursor(bool busy) = 0;      // the busy cursor on, or off again
};
