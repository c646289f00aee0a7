#include "core/files/SettingsHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/files/ConfigFile.h"
#include "core/files/Log.h"
#include "platform/Platform.h"
#include "platform/SafeFile.h"

namespace {
const char* const kPrefsFile = "prefs.cfg";

void infoBox(const char* text) { plat::MessageBox(text, "Info", plat::MB_OK | plat::MB_CENTRE); }
}  // namespace

SettingsHandler::SettingsHandler() { log = new Log("SettingsHandler.log", gLogging); }

SettingsHandler::~SettingsHandler() {
    if (stream)
        std::fclose(stream);
    delete log;
}

bool SettingsHandler::FileExists(const char* path) {
    // Anything at the name counts, a link included even when it leads
    // nowhere: the default file is never written through a link.
    struct stat st;
    bool exists = path != nullptr && ::lstat(path, &st) == 0;
    log->log("FileExists", path ? path : "");
    log->log("exists", exists ? 1 : 0);
    return exists;
}

bool SettingsHandler::GenerateDefaultConfig() {
    // Created only where nothing is, and never through a link: something
    // that appeared at the name meanwhile is left alone.
    const int fd = ::open(kPrefsFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    stream = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!stream) {
        if (fd >= 0) ::close(fd);
        log->log("GenerateDefaultConfig: prefs.cfg could not be created");
        return false;
    }
    std::fputs("#Corvel 1.0 configuration file\n", stream);
    std::fputs("UndoPercent = 30\n", stream);
    std::fflush(stream);
    std::fclose(stream);
    stream = nullptr;
    log->log("GenerateDefaultConfig: default prefs.cfg written");
    return true;
}

void SettingsHandler::ensureFile() {
    if (!FileExists(kPrefsFile) && !GenerateDefaultConfig())
        infoBox("Default configuration file could not be created.");
}

void SettingsHandler::Load() {
    ensureFile();
    try {
        ConfigFile config(kPrefsFile, "=", "#", "EndConfigFile");
        if (!config.readInto<int>(undoPercent, "UndoPercent"))
            log->log("Load: no UndoPercent in prefs.cfg");
    } catch (const ConfigFile::file_not_found& e) {
        log->log("Load: could not open", e.fileName);
        return;
    }
    log->log(std::string("UndoPercent"), undoPercent);
}

void SettingsHandler::Save() {
    ensureFile();
    // Written whole or not at all: a full disk or a crash never leaves a
    // cut-off file behind.
    const std::string line = "UndoPercent = " + std::to_string(undoPercent) + " #UndoPercent\n";
    if (!plat::ReplaceFile(kPrefsFile, line.data(), line.size())) {
        log->log("Save: prefs.cfg could not be written");
        infoBox("Setting could not be saved.");
        return;
    }
    log->log(std::string("Save: UndoPercent"), undoPercent);
}
