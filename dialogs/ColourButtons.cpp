/*
 * Helpers behind every colour button. They paint a picture filled with one colour and build the
 * picker's starting data. ChooseButtonColor runs the colour chooser through the replaceable hook
 * and repaints the button. newColourButton creates the 25 by 25 button itself.
 */
#include "dialogs/ColourButtons.h"

#include <wx/brush.h>
#include <wx/colourdata.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "dialogs/Choosers.h"

wxBitmap paintOneColour(int w, int h, const wxColour& colour) {
    wxBitmap bitmap(w, h, -1);
    wxMemoryDC dc;
    dc.SelectObject(bitmap);
    dc.SetBackground(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.Clear();
    // Deselecting the picture from the memory context before returning it ends the drawing on it,
    // so the caller gets a finished picture.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxColourData pickerData(const wxColour& initial) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(initial);
    // Grey ramp: entry i gets 16 * i on each channel, so entry 0 is black and entry 15 is (240,
    // 240, 240).
    for (int i = 0; i < 16; ++i) data.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i, 255));
    return data;
}

void ChooseButtonColor(wxWindow* parent, wxColour& colour, wxBitmapButton* button, int side) {
    wxColourData data = pickerData(colour);
    if (!choosers::chooseColour(parent, data)) return;
    wxColour chosen = data.GetColour();
    // Only red, green and blue are kept, so the stored colour is opaque whatever alpha the dialog
    // returned.
    colour = wxColour(chosen.Red(), chosen.Green(), chosen.Blue());
    if (button) button->SetBitmapLabel(paintOneColour(side, side, colour));
}

void setStockColour(wxBitmapButton* button, wxColour& colour, const wxColour& stock) {
    button->SetBitmapLabel(paintOneColour(25, 25, stock));
    colour = stock;
}

wxBitmapButton* newColourButton(wxWindow* parent, long id, const char* name) {
    auto* button = new wxBitmapButton(parent, id, wxNullBitmap, wxDefaultPosition, wxSize(25, 25), wxBU_AUTODRAW,
                                      wxDefaultValidator, name);
    button->SetDefault();
    button->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION));
    return button;
}
