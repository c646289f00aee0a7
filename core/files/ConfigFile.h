// Reader of key = value text files with comments, continuation lines and an
// end marker. The whole file is parsed into an ordered map of texts; values
// are converted on request.
#pragma once

#include <istream>
#include <map>
#include <sstream>
#include <string>

class ConfigFile {
public:
    // Thrown by the file constructor when the file cannot be opened.
    struct file_not_found {
        std::string fileName;
        explicit file_not_found(const std::string& name = std::string()) : fileName(name) {}
    };

    // Opens and parses `filename`; throws file_not_found when it cannot be
    // opened, is not a regular file (a FIFO, device or folder) or is larger
    // than 1 MiB.
    ConfigFile(std::string filename, std::string delimiter = "=", std::string comment = "#",
               std::string sentry = "EndConfigFile");
    // An empty map with the markers "=", "#" and "EndConfigFile"; fill it
    // with operator>>.
    ConfigFile();

    // Parses the stream into the map (see the .cpp for the grammar).
    friend std::istream& operator>>(std::istream& in, ConfigFile& file);

    // Removes leading and trailing " \n\t\v\r\f".
    static void trim(std::string& text);

    // Decimal reading from the start of the text by stream extraction: leading
    // white space, optional sign, digits up to the first other character.
    // A text that does not start with a number gives 0.
    template <class T>
    static T string_as_T(const std::string& text);

    // When `key` is present, stores its converted value into `target` and
    // returns true; otherwise leaves `target` alone and returns false.
    template <class T>
    bool readInto(T& target, const std::string& key) const {
        auto p = contents.find(key);
        if (p == contents.end())
            return false;
        target = string_as_T<T>(p->second);
        return true;
    }

    bool keyExists(const std::string& key) const { return contents.count(key) != 0; }
    const std::map<std::string, std::string>& values() const { return contents; }

private:
    std::string delimiter;      // separates key and value
    std::string commentMarker;  // starts a comment running to the end of the line
    std::string sentry;         // its presence on a line ends the reading; empty: none
    std::map<std::string, std::string> contents;
};

template <class T>
T ConfigFile::string_as_T(const std::string& text) {
    T value{};
    std::istringstream in(text);
    in >> value;
    return value;
}

template <>
inline std::string ConfigFile::string_as_T<std::string>(const std::string& text) {
    return text;
}
