// The panel tests run inside an initialised toolkit (no main loop: each test
// drives the handlers itself).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "core/files/PictureDecoder.h"
#include "platform/Platform.h"

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As in the program: a failed toolkit assertion goes to standard error
    // (where the test runner looks for it) instead of an alert box.
    plat::logToolkitAssertions();
    // The painter runs only the decoder beside its own program; this test
    // program is elsewhere, so it names the one this build made.
    picture::setDecoderProgram(CORVEL_TEST_DECODER);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "the toolkit could not start (no display?)\n");
        return 1;
    }
    wxInitAllImageHandlers();
    plat::compactControlStyle();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
