// The preferences store over "prefs.cfg" in the working directory: creates the
// default file when there is none, loads UndoPercent and saves it back.
#pragma once

#include <cstdio>

class Log;

class SettingsHandler {
public:
    SettingsHandler();
    ~SettingsHandler();

    SettingsHandler(const SettingsHandler&) = delete;
    SettingsHandler& operator=(const SettingsHandler&) = delete;

    // True when anything is at the path (files, folders, links, even ones
    // that lead nowhere).
    bool FileExists(const char* path);
    // Writes the default file; false when "prefs.cfg" cannot be created.
    bool GenerateDefaultConfig();
    // Brings undoPercent up to date from the file; a missing file or key
    // leaves it as it was.
    void Load();
    // Writes undoPercent to the file.
    void Save();

    // Read and written directly by the engine and the settings dialog.
    int undoPercent = 30;

private:
    void ensureFile();

    Log* log = nullptr;
    std::FILE* stream = nullptr;  // closed again before every operation returns
};
