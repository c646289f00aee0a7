#include "core/files/SettingsHandler.h"

#include <sys/stat.h>

#include <string>

#include "core/files/ConfigFile.h"
#include "core/files/Log.h"
#include "platform/Platform.h"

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
    struct stat st;
    bool exists = path != nullptr && ::stat(path, &st) == 0;
    log->log("FileExists", path ? path : "");
    log->log("exists", exists ? 1 : 0);
    return exists;
}

bool SettingsHandler::GenerateDefaultConfig() {
    stream = std::fopen(kPrefsFile, "w");
    if (!stream) {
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
    // Only a regular file is written over: opening a FIFO for writing would
    // wait for a reader for ever.
    struct stat st;
    const bool plain = ::stat(kPrefsFile, &st) != 0 || S_ISREG(st.st_mode);
    stream = plain ? std::fopen(kPrefsFile, "w") : nullptr;
    if (!stream) {
        log->log("Save: prefs.cfg could not be opened for writing");
        infoBox("Setting could not be saved.");
        return;
    }
    std::fprintf(stream, "UndoPercent = %s #UndoPercent\n", std::to_string(undoPercent).c_str());
    std::fflush(stream);
    std::fclose(stream);
    stream = nullptr;
    log->log(std::string("Save: UndoPercent"), undoPercent);
}
