// Colour buttons of the dialogs and the panel's swatches: a picture filled
// with one colour, and the colour picker a colour button runs.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/window.h>

// A w by h picture at the screen's depth, filled with the colour.
wxBitmap paintOneColour(int w, int h, const wxColour& colour);

// Runs the colour dialog (full, starting on the colour, the sixteen custom
// colours a grey ramp 0, 16, ..., 240); on OK stores the chosen colour in
// colour and gives the button a side by side picture of it. Anything but OK
// changes nothing.
void ChooseButtonColor(wxWindow* parent, wxColour& colour, wxBitmapButton* button, int side);

// A dialog's colour button: 25 by 25, drawn by the toolkit around a picture
// it gets later, the dialog's default button, on the active caption colour.
wxBitmapButton* newColourButton(wxWindow* parent, long id, const char* name);

// The White and Black buttons beside a colour button: the button's picture
// becomes a 25 by 25 one of the stock colour, then the colour takes it.
void setStockColour(wxBitmapButton* button, wxColour& colour, const wxColour& stock);

// The colour data the pickers start from: full dialog, the initial colour and
// the grey ramp as custom colours.
wxColourData pickerData(const wxColour& initial);
