// What the engine asks of the tool panel: the engine thread object carries
// these requests to the panel (BaseApp). The engine holds them through this
// interface, so that headless tests can stand in for the thread object.
#pragma once

class Forwarders {
public:
    virtual ~Forwarders() {}
    virtual void NewDialog() = 0;
    virtual void LoadDialog() = 0;
    virtual void Save() = 0;
    virtual void SaveAsDialog() = 0;
    virtual void SliderSize(int n) = 0;
    virtual void SliderEraserSize(int n) = 0;
    virtual void ZoomPlusClick() = 0;
    virtual void ZoomMinusClick() = 0;
    virtual void ZoomResetClick() = 0;
    virtual void BrushClick() = 0;
    virtual void EraserClick() = 0;
    virtual void HelpSelected() = 0;
    virtual void OnTop() = 0;
    virtual void Show(bool show) = 0;
    virtual void SetCloseEvent(bool close) = 0;
    // The engine works on a new, opened or saved artwork (true) or has
    // finished (false): the panel shows a busy cursor meanwhile. Calls come
    // in pairs; a stand-in that shows nothing may leave them alone.
    virtual void BusyCursor(bool busy) {}
};
