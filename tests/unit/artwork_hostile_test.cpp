// Opening broken and hostile files: each is refused with a message and the
// current artwork stays as it was.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/MetadataHandler.h"
#include "undo_artwork_support.h"

namespace fs = std::filesystem;

namespace {

std::string be32(std::uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return be32(std::uint32_t(data.size())) + body +
           be32(MetadataHandler::Crc_octets(reinterpret_cast<const unsigned char*>(body.data()), int(body.size())));
}

class ArtworkHostileTest : public EngineBuffersTest {
protected:
    void SetUp() override {
        EngineBuffersTest::SetUp();
        setFreeMemory(100ull << 20);
        f_maxTextureSize = 16384;
        f_sx = 30;
        f_sy = 20;
        f_bcgR = 4;
        requestWork(WORK_NEW);
        app->newArtwork();
        boxes.clear();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    static void writeFile(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(ArtworkHostileTest, BrokenFilesAreRefusedAndTheArtworkStays) {
    // Whole pictures to cut short.
    ofImage img;
    img.allocate(64, 64, OF_IMAGE_COLOR);
    for (int i = 0; i < 64 * 64 * 3; ++i) img.getPixels()[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(img.saveImage(path("whole.png")));
    ASSERT_TRUE(img.saveImage(path("whole.jpg")));
    const std::string png = readFile(path("whole.png"));
    const std::string jpg = readFile(path("whole.jpg"));

    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string hugeHeader = be32(100000) + be32(100000) + std::string{8, 2, 0, 0, 0};

    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "This is not a picture at all.\n"},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"header-only.png", png.substr(0, 33)},
        {"cut.jpg", jpg.substr(0, jpg.size() / 3)},
        {"header-only.jpg", jpg.substr(0, 20)},
        {"huge.png", signature + pngChunk("IHDR", hugeHeader) + pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
                         pngChunk("IEND", "")},
    };
    const std::vector<int> before = pixel(29, 19);
    const std::string title = app->windowTitle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const std::string file = path(c.name);
        writeFile(file, c.bytes);
        writePath(f_loadFile, file);
        requestWork(WORK_LOAD);
        app->loadArtwork();
        EXPECT_EQ(workState(), WORK_IDLE);
        ASSERT_EQ(boxes.size(), 1u);
        const bool refused = boxes[0].text == "Could not load picture" ||
                             boxes[0].text == "Maximum graphic memory exceeded, could not load picture.";
        EXPECT_TRUE(refused) << boxes[0].text;
        EXPECT_EQ(app->artworkImage.width, 30);
        EXPECT_EQ(pixel(29, 19), before);
        EXPECT_EQ(app->windowTitle, title);
        EXPECT_EQ(readPath(f_saveFile), "corvelArtwork.png");
        EXPECT_EQ(f_bcgR, 4);
    }
    EXPECT_EQ(app->badFrees, 0);
}

}  // namespace
