// The panel's busy cursor while the engine works on an artwork.
#include "PanelTestSupport.h"

#include <wx/utils.h>

namespace {

using PanelBusy = PanelTest;

TEST_F(PanelBusy, TheBusyCursorShowsOnceAndEndsAlsoWithThePanel) {
    ASSERT_FALSE(wxIsBusy());
    panel->BusyCursor(true);
    EXPECT_TRUE(wxIsBusy());
    panel->BusyCursor(true);  // told twice, shown once
    panel->BusyCursor(false);
    EXPECT_FALSE(wxIsBusy());
    panel->BusyCursor(false);  // an end without a start changes nothing
    EXPECT_FALSE(wxIsBusy());

    // The program ends during the work: the panel goes, and the busy cursor
    // with it.
    panel->BusyCursor(true);
    delete panel;
    panel = nullptr;
    EXPECT_FALSE(wxIsBusy());
    while (wxIsBusy()) wxEndBusyCursor();  // leave none for the next test
}

}  // namespace
