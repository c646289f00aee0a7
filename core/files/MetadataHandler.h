// Moves the artwork comment in and out of a picture file: a tEXt chunk with
// the keyword "Comment" in PNG files, a COM segment at byte 20 (right after
// the JFIF header) in JPEG files. The handler knows nothing of the text's
// meaning: it stores and fetches a NUL-terminated string of at most 255 bytes.
#pragma once

#include <cstdint>
#include <vector>

class Log;

class MetadataHandler {
public:
    // `path` is borrowed: the caller keeps it alive while the handler exists.
    explicit MetadataHandler(const char* path);
    virtual ~MetadataHandler();

    MetadataHandler(const MetadataHandler&) = delete;
    MetadataHandler& operator=(const MetadataHandler&) = delete;

    // The readers open the file for reading only (a picture the user may
    // read but not write still yields its comment), and only a regular file.
    // True when a comment was found; its text is then in commentText.
    bool ReadCommentPng();
    // Puts `text` into the file as the comment chunk (replacing an existing
    // one, otherwise right before IEND). The file is replaced whole or not at
    // all (plat::ReplaceFile). False when the file cannot be opened, has no
    // IEND chunk, or could not be replaced; it is then as it was.
    bool WriteCommentPng(const char* text);
    // True when a comment segment starts at byte 20; its text is then in
    // commentText.
    bool ReadCommentJpg();
    // The same from a file already open for reading on `fd` (the picture
    // being opened, read from the descriptor that was checked), by
    // positional reads: the descriptor's offset is neither used nor moved.
    bool ReadCommentPng(int fd);
    bool ReadCommentJpg(int fd);
    // Puts `text` (at most 255 bytes) into the file as the comment segment at
    // byte 20, replacing one that is there. Replaced whole or not at all;
    // false when the text is too long, the file cannot be opened, has no
    // JFIF header at its start, or could not be replaced.
    bool WriteCommentJpg(const char* text);

    // The same changes made to the bytes of a whole file in memory, for a
    // file about to be written: false (and `file` unchanged) where the
    // writers above return false before writing.
    static bool InsertCommentPng(std::vector<unsigned char>& file, const char* text);
    static bool InsertCommentJpg(std::vector<unsigned char>& file, const char* text);

    // Index of the first occurrence of the pattern lying wholly inside the
    // data; 0 when there is none.
    static int strfind(const char* data, int dataLength, const char* pattern, int patternLength);
    // Copies `count` bytes from `source` into `target` at `offset`; nothing
    // when `count` is 0 or less.
    static void strfill(char* target, const char* source, int offset, int count);
    // CRC-32 of PNG chunks (reflected polynomial 0xEDB88320), bit by bit.
    static std::uint32_t Crc_octets(const unsigned char* bytes, int count);

    static constexpr int kCommentSize = 256;  // commentText's size, terminator included

    const char* filePath;  // borrowed, never freed here
    char* commentText;     // kCommentSize bytes; valid after a reader returned true
    Log* log;

private:
    bool readForWriting(const char* what, std::vector<unsigned char>& data);
    bool replaceFile(const char* what, const std::vector<unsigned char>& data);
};
