#include "core/files/ConfigFile.h"

#include <sstream>
#include <utility>

#include "core/files/RegularFile.h"

namespace {
const char* const kTrimSet = " \n\t\v\r\f";
const std::size_t kMaxFileBytes = 1 << 20;  // far above any preferences file

bool isBlank(const std::string& s) { return s.find_first_not_of(kTrimSet) == std::string::npos; }

void cutAt(std::string& line, const std::string& marker) {
    if (marker.empty())
        return;
    std::string::size_type p = line.find(marker);
    if (p != std::string::npos)
        line.erase(p);
}

bool contains(const std::string& line, const std::string& text) {
    return !text.empty() && line.find(text) != std::string::npos;
}
}  // namespace

ConfigFile::ConfigFile(std::string filename, std::string delim, std::string comment, std::string sent)
    : delimiter(std::move(delim)), commentMarker(std::move(comment)), sentry(std::move(sent)) {
    // Only a regular file of sensible size is read: a FIFO would block the
    // reading and a link to a device would never end. Anything else counts
    // as a file that cannot be opened.
    std::string text;
    if (!readRegularFile(filename, kMaxFileBytes, text))
        throw file_not_found(filename);
    std::istringstream in(text);
    in >> *this;
}

ConfigFile::ConfigFile() : delimiter("="), commentMarker("#"), sentry("EndConfigFile") {}

void ConfigFile::trim(std::string& text) {
    std::string::size_type first = text.find_first_not_of(kTrimSet);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    std::string::size_type last = text.find_last_not_of(kTrimSet);
    text = text.substr(first, last - first + 1);
}

// Grammar: "key D value", a comment C runs to the end of its line, a line
// holding the sentry S ends the reading. A value continues on the following
// lines until a blank line, a line holding D, or a line holding S. A later
// key replaces an earlier one.
std::istream& operator>>(std::istream& in, ConfigFile& file) {
    const std::string& D = file.delimiter;
    const std::string& C = file.commentMarker;
    const std::string& S = file.sentry;
    std::string next;  // one line of look-ahead

    while (in || !next.empty()) {
        std::string line;
        if (!next.empty()) {
            line.swap(next);
        } else if (!std::getline(in, line)) {
            break;
        }

        cutAt(line, C);
        if (contains(line, S))
            return in;

        std::string::size_type pos = D.empty() ? std::string::npos : line.find(D);
        if (pos == std::string::npos)
            continue;  // not a key line

        std::string key = line.substr(0, pos);
        std::string value = line.substr(pos + D.size());

        // Continuation lines.
        while (in) {
            next.clear();
            if (!std::getline(in, next))
                break;  // nothing more; next is empty
            if (isBlank(next))
                break;  // the blank line is skipped by the outer loop
            cutAt(next, C);
            if ((!D.empty() && next.find(D) != std::string::npos) || contains(next, S))
                break;  // a new key or the end marker: handled by the outer loop
            if (!isBlank(next))
                value += '\n';
            value += next;
            next.clear();
        }

        ConfigFile::trim(key);
        ConfigFile::trim(value);
        file.contents[key] = value;
    }
    return in;
}
