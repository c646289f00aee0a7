// Program entry: X11 is made thread-safe before anything opens a connection,
// then the toolkit takes over and creates the application object.
#include "core/Corvel1_0App.h"

extern "C" int XInitThreads(void);  // from Xlib, declared here to keep its macros away from the toolkit

wxIMPLEMENT_APP_NO_MAIN(Corvel1_0App);

int main(int argc, char** argv) {
    XInitThreads();
    return wxEntry(argc, argv);
}
