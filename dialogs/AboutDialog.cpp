/*
 * Builds the about box: a picture above seven lines of text in one vertical sizer, light greys on
 * a dark background. The picture is read from pictureFile, or is a blank of fixed size in the
 * background colour when that file cannot be read. The constructor creates each text control from
 * a table, stores it in its member and translates its text. It then fits the dialog to the sizer
 * and binds Escape to Close.
 */
#include "dialogs/AboutDialog.h"

#include "dialogs/WebPage.h"
#include "platform/TabKeys.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// Each id is drawn from wxNewId as the program's statics are set up, so no two of these ids are
// the same.
const long AboutDialog::ID_STATICBITMAP1 = wxNewId();
const long AboutDialog::ID_STATICTEXT1 = wxNewId();
const long AboutDialog::ID_STATICTEXT2 = wxNewId();
const long AboutDialog::ID_STATICTEXT3 = wxNewId();
const long AboutDialog::ID_STATICTEXT4 = wxNewId();
const long AboutDialog::ID_STATICTEXT5 = wxNewId();
const long AboutDialog::ID_STATICTEXT6 = wxNewId();
const long AboutDialog::ID_STATICTEXT7 = wxNewId();

const char* const AboutDialog::pictureFile = "data/corveldata.xpm";

wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
wxEND_EVENT_TABLE()

namespace {
const wxColour kForeground(221, 221, 221);
const wxColour kBackground(42, 40, 38);
// The size data/corveldata.xpm is drawn at; a missing picture leaves an
// empty space of this size so the box keeps its shape.
const wxSize kPictureSize(300, 110);

wxBitmap aboutPicture() {
    wxLogNull quiet;  // a missing or broken file is not worth a complaint here
    wxImage image;
    if (wxFileExists(wxString::FromUTF8(AboutDialog::pictureFile)) &&
        image.LoadFile(wxString::FromUTF8(AboutDialog::pictureFile), wxBITMAP_TYPE_ANY) && image.IsOk())
        return wxBitmap(image, -1);
    // The blank is painted with the background colour so that it shows as empty space; a -1 depth
    // takes the screen's depth.
    wxBitmap blank(kPictureSize.x, kPictureSize.y, -1);
    wxMemoryDC dc(blank);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    // The bitmap is taken out of the memory DC before it is returned, since a bitmap still
    // selected into a DC should not be drawn elsewhere.
    dc.SelectObject(wxNullBitmap);
    return blank;
}
}  // namespace

// The id, position and size arguments are ignored: the dialog always uses wxID_ANY and default
// placement, and the sizer decides its size.
AboutDialog::AboutDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN | wxTAB_TRAVERSAL, wxT("wxID_ANY"));
    SetClientSize(wxSize(350, 250));
    SetForegroundColour(kForeground);
    SetBackgroundColour(kBackground);

    auto* sizer = new wxBoxSizer(wxVERTICAL);

    StaticBitmap1 = new wxStaticBitmap(this, ID_STATICBITMAP1, aboutPicture(), wxDefaultPosition, wxDefaultSize, 0,
                                       wxT("ID_STATICBITMAP1"));
    sizer->Add(StaticBitmap1, 0, wxALIGN_CENTER | wxTOP | wxLEFT | wxRIGHT, 25);

    // Three greys set the lines apart: versions are dimmest (159), roles lighter (191) and names
    // brightest (233).
    const wxColour version(159, 159, 159), role(191, 191, 191), name(233, 233, 233);
    // Each entry names the member to fill, its id and id name, its UTF-8 text, its colour and its
    // sizer flags with a border in pixels.
    struct Line {
        wxStaticText** control;
        long id;
        const char* idName;
        const char* text;
        wxColour colour;
        int flags, border;
    } lines[] = {
        {&StaticText1, ID_STATICTEXT1, "ID_STATICTEXT1", "version 1.2", version, wxALIGN_RIGHT | wxRIGHT, 35},
        {&StaticText2, ID_STATICTEXT2, "ID_STATICTEXT2", "painting engine and brush", role, wxALIGN_CENTER | wxTOP, 25},
        {&StaticText3, ID_STATICTEXT3, "ID_STATICTEXT3", "Corvel Painter", name, wxALIGN_CENTER | wxTOP, 5},
        {&StaticText4, ID_STATICTEXT4, "ID_STATICTEXT4", "tool panel, dialogs and pictures", role,
         wxALIGN_CENTER | wxTOP, 20},
        {&StaticText5, ID_STATICTEXT5, "ID_STATICTEXT5", "the Corvel Painter contributors", name,
         wxALIGN_CENTER | wxTOP, 5},
        {&StaticText6, ID_STATICTEXT6, "ID_STATICTEXT6", kCorvelOnlineAddress, role,
         wxALIGN_CENTER | wxTOP, 25},
        {&StaticText7, ID_STATICTEXT7, "ID_STATICTEXT7",
         "\xC2\xA9 2026 the Corvel Painter contributors, Corvel Painter", role, wxALIGN_CENTER | wxTOP | wxBOTTOM, 25},
    };
    for (const Line& line : lines) {
        auto* t = new wxStaticText(this, line.id, wxGetTranslation(wxString::FromUTF8(line.text)), wxDefaultPosition,
                                   wxDefaultSize, 0, wxString::FromAscii(line.idName));
        t->SetForegroundColour(line.colour);
        sizer->Add(t, 0, line.flags, line.border);
        *line.control = t;
    }

    SetSizer(sizer);
    // Fit gives the dialog the sizer's minimal size, and SetSizeHints keeps it from being made any
    // smaller.
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    // Tab and Shift+Tab move between the controls.
    plat::MoveFocusOnTab(this);

    // The box has no buttons for Escape to press: Escape closes it as its
    // close box does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Escape with any modifier, and every other key, is passed on with Skip, so Tab handling
        // and the controls still get it.
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) Close();
        else event.Skip();
    });
}

AboutDialog::~AboutDialog() {}
