// Program entry: X11 is made thread-safe before anything opens a connection,
// then the toolkit takes over and creates the application object.
#include <memory>

#include "core/Corvel1_0App.h"
#include "core/files/Log.h"
#include "panel/CorvelFrame.h"
#include "platform/Platform.h"

extern "C" int XInitThreads(void);  // from Xlib, declared here to keep its macros away from the toolkit

wxIMPLEMENT_APP_NO_MAIN(Corvel1_0App);

int main(int argc, char** argv) {
    XInitThreads();
    // A failed toolkit assertion is written down, never shown as a box that
    // could end the program.
    auto toolkitLog = std::make_shared<Log>("Toolkit.log", gLogging);
    plat::logToolkitAssertions([toolkitLog](const std::string& line) { toolkitLog->log(line); });
    Corvel1_0App::panelFactory = [] { return new CorvelFrame(nullptr, -1); };
    int rc = wxEntry(argc, argv);
    return plat::exitCode(rc);
}
