// The artwork's life: the default artwork, new and opened artworks, saving
// and exporting, and the canvas title.
#include <FreeImage.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/MyOfAppGlutWindow.h"
#include "core/corvelApp.h"
#include "core/files/MetadataHandler.h"
#include "core/files/PictureDecoder.h"
#include "core/files/RegularFile.h"
#include "ofw/ofAppRunner.h"
#include "ofw/ofUtils.h"
#include "platform/SafeFile.h"

namespace {

const char* const kDefaultName = "corvelArtwork.png";
const char* const kMemoryCaption = "Info: Not enough memory";
const char* const kGraphicCaption = "Info: No enough graphic memory";

void infoBox(const std::string& text, const std::string& caption) {
    plat::MessageBox(text, caption, plat::MB_OK | plat::MB_CENTRE);
}

// The part of `path` from its last "." on, when that "." is not the first
// character; otherwise none.
std::string extensionOf(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    return path.substr(dot);
}

// A colour piece of the comment: decimal digits only, 0..255.
bool colourPiece(const std::string& piece, int& value) {
    if (piece.empty() || piece.size() > 3) return false;
    for (char c : piece)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(piece);
    return value <= 255;
}

// "bRGB r g b": true with the colour when the comment holds one.
// White space at the end (a line end another program wrote) is not part of
// the last value.
bool parseBackgroundComment(std::string text, int& r, int& g, int& b) {
    if (text.find("bRGB") == std::string::npos) return false;
    text.erase(text.find_last_not_of(" \t\r\n\v\f") + 1);
    std::istringstream in(text);
    std::vector<std::string> pieces;
    for (std::string piece; std::getline(in, piece, ' ');)
        if (!piece.empty()) pieces.push_back(piece);
    if (pieces.size() < 4 || pieces[0] != "bRGB") return false;
    int cr, cg, cb;
    if (!colourPiece(pieces[1], cr) || !colourPiece(pieces[2], cg) || !colourPiece(pieces[3], cb)) return false;
    r = cr;
    g = cg;
    b = cb;
    return true;
}

std::string backgroundComment() {
    return "bRGB " + ofToString(f_bcgR.load()) + " " + ofToString(f_bcgG.load()) + " " + ofToString(f_bcgB.load());
}

int clampByte(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Turns premultiplied-looking colours over the background into colours for
// straight alpha, every RGBA pixel on its own.
void convertForStraightAlpha(unsigned char* p, std::size_t count, bool lightBackground) {
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const int r = p[0], g = p[1], b = p[2], a = p[3];
        int nr = r, ng = g, nb = b;
        if (lightBackground) {
            const int m = std::min(r, std::min(g, b));
            if (m != 255) {
                const double e = 255.0 / (255 - m);
                nr = static_cast<int>(255 - e * (255 - r));
                ng = static_cast<int>(255 - e * (255 - g));
                nb = static_cast<int>(255 - e * (255 - b));
            }
        } else {
            const int mx = std::max(r, std::max(g, b));
            if (mx != 0) {
                const double e = 255.0 / mx;
                nr = static_cast<int>(e * r);
                ng = static_cast<int>(e * g);
                nb = static_cast<int>(e * b);
            }
        }
        p[0] = static_cast<unsigned char>(clampByte(nr));
        p[1] = static_cast<unsigned char>(clampByte(ng));
        p[2] = static_cast<unsigned char>(clampByte(nb));
        p[3] = static_cast<unsigned char>(clampByte(2 * a));
    }
}

// w*h as an int, saturated: the sizes of a refused huge artwork overflow.
int pixelCount(int w, int h) {
    const long long n = static_cast<long long>(w) * h;
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// Memory the decoder program may take for one picture: half of what is free
// now, and never less than 256 MiB. A picture that needs more could not
// become an artwork anyway, which takes several times its size in buffers.
std::uint64_t decoderBudget() {
    const std::uint64_t floor = 256ull << 20;
    const std::uint64_t half = plat::FreePhysicalMemory() / 2;
    return half > floor ? half : floor;
}

enum class Comment { None, Png, Jpg };

// Writes `img` to `path` (already resolved) without ever leaving a half
// written file there: the picture is encoded in memory, gets its comment
// there, and replaces the file whole (plat::ReplaceFile). The format is the
// one an existing file holds, else the one the name says; on the JPEG road an
// existing file of another kind is left alone. True only when the complete
// new file, comment included, is on disk.
bool writePicture(MyOfImage& img, const std::string& path, bool jpegRoad, Comment comment,
                  const std::string& commentText) {
    std::vector<unsigned char> bytes;
    if (!(jpegRoad ? img.encodeJpg(path, 99, bytes) : img.encodeImage(path, bytes))) return false;
    // The format comes from what an existing file holds, which need not be
    // what its name says: the comment goes only where its format is.
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool png = bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin());
    const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    if ((comment == Comment::Png && !png) || (comment == Comment::Jpg && !jpeg)) comment = Comment::None;
    try {
        if (comment == Comment::Png && !MetadataHandler::InsertCommentPng(bytes, commentText.c_str())) return false;
        if (comment == Comment::Jpg && !MetadataHandler::InsertCommentJpg(bytes, commentText.c_str())) return false;
    } catch (const std::bad_alloc&) {
        return false;  // no room for the file with its comment: a failed save like any other
    }
    return plat::ReplaceFile(path, bytes.data(), bytes.size());
}

// The busy cursor for the length of a scope, whichever way it is left.
class BusyScope {
public:
    explicit BusyScope(corvelApp& app) : app(app) { app.beginBusy(); }
    ~BusyScope() { app.endBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    corvelApp& app;
};

// Tells the panel that a new or opened artwork is in place: the flag, then a
// wake-up, so that its idle refresh runs even when no event is due.
void announceNewArtwork() {
    raiseFlag(f_newArtwork);
    plat::WakeMainThread();
}

}  // namespace

// The default artwork's size and background: 800 by 600, black, no alpha.
void corvelApp::setDefaultSize() {
    f_sx = 800;
    f_sy = 600;
    artworkWidth = 800;
    artworkHeight = 600;
    f_bcgR = 0;
    f_bcgG = 0;
    f_bcgB = 0;
    f_alphaBCG = 0;
    f_alphaBCGsave = 0;
}

void corvelApp::defaultArtwork() {
    setDefaultSize();
    writePath(f_loadFile, kDefaultName);
    writePath(f_saveFile, kDefaultName);
    writePath(f_exportFile, kDefaultName);
    f_export = false;
    gSaveAs = false;
    setDefaultColours();
    newArtwork();
}

// The default basic colour and the keys of the default gradient.
void corvelApp::setDefaultColours() {
    paletteBasicRadd = 244;
    paletteBasicGadd = 78;
    paletteBasicBadd = 21;
    paletteBasicH = 0.0417f;
    paletteBasicS = 0.908f;
    paletteBasicL = 0.521f;
    std::lock_guard<std::mutex> lock(gPaletteLock);
    const int keys[3][4] = {{0, 213, 25, 32}, {1500, 4, 167, 225}, {3200, 213, 25, 32}};
    for (const auto& k : keys) {
        paletteRadd[k[0]] = k[1];
        paletteGadd[k[0]] = k[2];
        paletteBadd[k[0]] = k[3];
        paletteSet[k[0]] = 1;
    }
}

void corvelApp::newArtwork() {
    BusyScope busy(*this);
    clearMemoryLoad();
    writePath(f_loadFile, kDefaultName);
    writePath(f_saveFile, kDefaultName);
    writePath(f_exportFile, kDefaultName);
    gSaveAs = false;

    int w = f_sx;
    int h = f_sy;
    const bool alpha = f_alphaBCG == 1;
    const ofImageType type = alpha ? OF_IMAGE_COLOR_ALPHA : OF_IMAGE_COLOR;

    // The images themselves can fail like the buffers: the same fallback.
    artworkImage.setUseTexture(f_presetPreview != 1);
    bool had = artworkImage.tryAllocate(w, h, type);
    if (had) {
        if (artworkImage.getWidth() > 0) w = artworkImage.getWidth();
        if (artworkImage.getHeight() > 0) h = artworkImage.getHeight();
    }
    artworkWidth = w;
    artworkHeight = h;
    previewWidth = w / 2;
    previewHeight = h / 2;
    previewPixelCount = pixelCount(previewWidth, previewHeight);
    scratchImage.setUseTexture(false);
    had = had && scratchImage.tryAllocate(w, h, type);
    if (previewWidth > 0 && previewHeight > 0)
        had = had && previewImage.tryAllocate(previewWidth, previewHeight, OF_IMAGE_COLOR);
    else
        previewImage.clear();
    artworkPixels = artworkImage.getPixels();
    previewPixels = previewImage.getPixels();
    scratchPixels = scratchImage.getPixels();

    if (had) {
        const int n = alpha ? 4 : 3;
        const std::size_t count = std::size_t(w) * std::size_t(h);
        const unsigned char r = static_cast<unsigned char>(f_bcgR), g = static_cast<unsigned char>(f_bcgG),
                            b = static_cast<unsigned char>(f_bcgB);
        unsigned char* p = artworkPixels;
        for (std::size_t i = 0; i < count; ++i, p += n) {
            p[0] = r;
            p[1] = g;
            p[2] = b;
            if (alpha) p[3] = 0;  // a transparent artwork starts fully transparent
        }
        artworkImage.update();
        showColorRecalc();
        previewImage.update();
        pictureLoaded = false;
        f_fixedLoadPic = false;
        had = setupParameters();
    }

    if (had) {
        setWindowName(readPath(f_loadFile));
        f_alphaBCGsave = f_alphaBCG.load();
        announceNewArtwork();
    } else {
        renewArtwork();
    }
    finishWork(WORK_NEW);
}

void corvelApp::renewArtwork() {
    if (renewing) {
        // Not even the default artwork fits: say so once and end cleanly
        // instead of trying again for ever.
        clearMemoryLoad();
        infoBox("Could not allocate enough memory even for the default artwork. Corvel Painter will close.",
                kMemoryCaption);
        plat::ExitProcess(1);
        return;
    }
    infoBox("Could not allocate enough memory, changing to default settings.", kMemoryCaption);
    setDefaultSize();
    f_presetPreview = 0;
    f_preview = PREVIEW_FULLRES;
    f_autoPreview = 0;
    renewing = true;
    newArtwork();
    renewing = false;
}

void corvelApp::loadArtwork() {
    BusyScope busy(*this);
    const std::string path = readPath(f_loadFile);

    // The picture is decoded by a process of its own and read into a picture
    // of its own: nothing of the current artwork is given up until the
    // picture has passed every check and the new artwork's buffers are known
    // to be there. A picture too large to show is refused from its header,
    // before its pixels are decoded, where the format allows.
    const long long m = f_maxTextureSize;
    const std::string file = ofToDataPath(path);
    picture::Limits limits;
    limits.maxSide = static_cast<int>(std::min<long long>(std::max<long long>(2 * m, 1), INT_MAX));
    limits.memoryBudget = decoderBudget();
    limits.timeoutMs = pictureTimeoutMs;
    limits.giveUp = [] { return plat::exitRequested(); };
    const bool readComment = f_findAutoBcgColor;
    bool haveBackground = false;
    int commentR = 0, commentG = 0, commentB = 0;
    ofPixels pixels;
    MyOfImage picture;
    picture::Result decoded = picture::Result::Refused;
    bool fits = false;
    // The name is opened once, for reading, and only when it is a regular
    // file: the decoder and the comment reader both read that descriptor,
    // so a name replaced meanwhile (by a FIFO that would block, or another
    // file) changes nothing.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } opened{openRegularFile(file)};
    try {
        if (opened.fd >= 0)
            decoded = picture::decodeDescriptor(opened.fd, file.substr(file.rfind('/') + 1), limits, pixels);
        if (decoded == picture::Result::TooLarge) {
            infoBox("Maximum graphic memory exceeded, could not load picture.", kGraphicCaption);
            finishWork(WORK_LOAD);
            return;
        }
        picture.setUseTexture(false);
        picture.setPixelRecord(std::move(pixels));
        // Grey pictures become colour: the artwork always has 3 or 4 bytes a pixel.
        if (picture.bpp == 8) picture.setImageType(OF_IMAGE_COLOR);
        const int w = picture.getWidth();
        const int h = picture.getHeight();
        if (w > 2 * m || h > 2 * m) {
            infoBox("Maximum graphic memory exceeded, could not load picture.", kGraphicCaption);
            finishWork(WORK_LOAD);
            return;
        }
        fits = decoded == picture::Result::Decoded && (picture.bpp == 24 || picture.bpp == 32) &&
               newArtworkFits(w, h, picture.bpp / 8);
        // The background comment is read here, while the current artwork is
        // still whole, from the picture that was decoded.
        if (fits && readComment) {
            const std::string ext = extensionOf(path);
            MetadataHandler handler(file.c_str());
            bool read = false;
            if (ext == ".png" || ext == ".PNG")
                read = handler.ReadCommentPng(opened.fd);
            else if (ext == ".jpg" || ext == ".JPG" || ext == ".jpeg" || ext == ".JPEG")
                read = handler.ReadCommentJpg(opened.fd);
            haveBackground = read && parseBackgroundComment(handler.commentText, commentR, commentG, commentB);
        }
    } catch (const std::bad_alloc&) {
        fits = false;  // no memory even to look at the picture: a refusal like any other
    }
    if (!fits) {
        infoBox("Could not load picture", "Info");
        finishWork(WORK_LOAD);
        return;
    }
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    if (w > m || h > m) {
        f_presetPreview = 1;
        infoBox("Low graphic memory, switching to Half Resolution mode.", kGraphicCaption);
    } else {
        f_presetPreview = 0;
    }

    pictureLoaded = false;
    f_bcgR = f_bcgR_choose.load();
    f_bcgG = f_bcgG_choose.load();
    f_bcgB = f_bcgB_choose.load();
    clearMemoryLoad();
    bool had = true;

    artworkImage.setUseTexture(f_presetPreview != 1);
    artworkImage.clear();
    artworkImage.swapPixels(picture);
    artworkWidth = w;
    artworkHeight = h;
    artworkPixels = artworkImage.getPixels();
    const bool alpha = artworkImage.bpp == 32;
    f_alphaBCG = alpha ? 1 : 0;
    f_alphaBCGsave = alpha ? 1 : 0;
    scratchImage.setUseTexture(false);
    had = had && scratchImage.tryAllocate(w, h, alpha ? OF_IMAGE_COLOR_ALPHA : OF_IMAGE_COLOR);
    scratchPixels = scratchImage.getPixels();

    if (had && readComment) {
        if (haveBackground) {
            f_bcgR = commentR;
            f_bcgG = commentG;
            f_bcgB = commentB;
        } else {
            findBcgColor();
        }
    }

    if (had) {
        pictureLoaded = true;
        loadedImage.setUseTexture(false);
        loadedImage.clone(artworkImage);
        loadedPixels = loadedImage.getPixels();
        had = loadedImage.isAllocated();
    }

    if (had) {
        previewWidth = w / 2;
        previewHeight = h / 2;
        previewPixelCount = pixelCount(previewWidth, previewHeight);
        if (previewWidth > 0 && previewHeight > 0)
            had = previewImage.tryAllocate(previewWidth, previewHeight, OF_IMAGE_COLOR);
        else
            previewImage.clear();
        previewPixels = previewImage.getPixels();
    }
    if (had) {
        showColorRecalc();
        previewImage.update();
        artworkImage.update();
        had = setupParameters();
    }

    if (had) {
        writePath(f_saveFile, path);
        writePath(f_exportFile, path);
        setWindowName(path);
        announceNewArtwork();
    } else {
        pictureLoaded = false;
        loadedImage.clear();
        renewArtwork();
    }
    finishWork(WORK_LOAD);
}

void corvelApp::findBcgColor() {
    const unsigned char* p = artworkImage.getPixels();
    const int w = artworkImage.getWidth();
    const int h = artworkImage.getHeight();
    const int n = artworkImage.bpp / 8;
    if (p == nullptr || w <= 0 || h <= 0 || n < 3) return;

    // The picture is searched as if column by column, left to right and each
    // column top to bottom, but walked row by row, the way it lies in memory.
    if (n == 4) {
        // The first fully transparent pixel in column order: the leftmost
        // one, the topmost of those. A row is searched only left of the best
        // found so far.
        int bestX = w, bestY = 0;
        for (int y = 0; y < h && bestX > 0; ++y) {
            const unsigned char* row = p + std::size_t(y) * w * 4;
            for (int x = 0; x < bestX; ++x) {
                if (row[x * 4 + 3] == 0) {
                    bestX = x;
                    bestY = y;
                    break;
                }
            }
        }
        if (bestX < w) {
            const unsigned char* q = p + (std::size_t(bestY) * w + bestX) * 4;
            f_bcgR = q[0];
            f_bcgG = q[1];
            f_bcgB = q[2];
        }
        return;
    }

    // The most frequent brightness class wins (the darker one on equal
    // counts); its colour is that of the last pixel that fell into it in
    // column order: the rightmost one, the lowest of those.
    int classOf[3 * 255 + 1];
    for (int sum = 0; sum <= 3 * 255; ++sum) classOf[sum] = clampByte(static_cast<int>(sum * 0.33));
    auto classAt = [&](const unsigned char* q) { return classOf[q[0] + q[1] + q[2]]; };
    // Four counts a class, taken by turns, so that a run of pixels of one
    // class does not wait on its own count at every pixel.
    std::vector<std::uint64_t> counts(4 * 256, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* q = p + std::size_t(y) * w * 3;
        int x = 0;
        for (; x + 4 <= w; x += 4, q += 12) {
            ++counts[classAt(q)];
            ++counts[256 + classAt(q + 3)];
            ++counts[512 + classAt(q + 6)];
            ++counts[768 + classAt(q + 9)];
        }
        for (; x < w; ++x, q += 3) ++counts[classAt(q)];
    }
    int best = 0;
    std::uint64_t bestCount = 0;
    for (int v = 0; v < 256; ++v) {
        const std::uint64_t c = counts[v] + counts[256 + v] + counts[512 + v] + counts[768 + v];
        if (c > bestCount) {
            best = v;
            bestCount = c;
        }
    }
    // Each row from the right, only as far as the rightmost pixel of the
    // class found so far (a lower row wins at the same column).
    int lastX = -1, lastY = 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = p + std::size_t(y) * w * 3;
        for (int x = w - 1; x >= 0 && x >= lastX; --x) {
            if (classAt(row + std::size_t(x) * 3) == best) {
                lastX = x;
                lastY = y;
                break;
            }
        }
    }
    const unsigned char* q = p + (std::size_t(lastY) * w + std::size_t(lastX < 0 ? 0 : lastX)) * 3;
    f_bcgR = q[0];
    f_bcgG = q[1];
    f_bcgB = q[2];
}

void corvelApp::saveArtwork() {
    BusyScope busy(*this);
    const bool exporting = f_export;
    std::string target;
    if (exporting) {
        target = readPath(f_exportFile);
    } else {
        target = readPath(f_saveFile);
        writePath(f_exportFile, target);
    }
    const std::string ext = extensionOf(target);
    const bool jpg = ext == ".jpg";
    const bool png = ext == ".png";
    // Resolved once, to a full path: the writers below resolve the names
    // they are given again, and a relative name would then go under "data/"
    // twice.
    const std::string path = ofToDataPath(target, true);
    const std::string comment = backgroundComment();
    const bool artworkAlpha = f_alphaBCG == 1;
    // The transparency choices belong to the export they came with; a save
    // writes the artwork as it is, with its own transparency and colours.
    const bool withAlpha = exporting ? f_alphaBCGsave == 1 : artworkAlpha;
    const bool straightAlpha = exporting && f_premultiAlpha != 0;
    const std::size_t count = std::size_t(artworkImage.getWidth()) * std::size_t(artworkImage.getHeight());

    bool written = false;
    scratchImage.setUseTexture(false);
    if (withAlpha) {
        const Comment kind = png ? Comment::Png : Comment::None;
        if (artworkAlpha) {
            scratchImage.clone(artworkImage);
            if (scratchImage.isAllocated()) {
                if (straightAlpha) convertForStraightAlpha(scratchImage.getPixels(), count, f_bcgR + f_bcgG + f_bcgB > 382);
                if (jpg) scratchImage.setImageType(OF_IMAGE_COLOR);
                written = writePicture(scratchImage, path, jpg, kind, comment);
            }
            scratchImage.clear();
        } else if (jpg) {
            written = writePicture(artworkImage, path, true, kind, comment);
        } else {
            scratchImage.clone(artworkImage);
            scratchImage.setImageType(OF_IMAGE_COLOR_ALPHA);
            if (scratchImage.bpp == 32) written = writePicture(scratchImage, path, false, kind, comment);
            scratchImage.clear();
        }
    } else {
        const Comment kind = png ? Comment::Png : jpg ? Comment::Jpg : Comment::None;
        if (artworkAlpha) {
            scratchImage.clone(artworkImage);
            scratchImage.setImageType(OF_IMAGE_COLOR);
            if (scratchImage.bpp == 24) written = writePicture(scratchImage, path, jpg, kind, comment);
            scratchImage.clear();
        } else {
            written = writePicture(artworkImage, path, jpg, kind, comment);
        }
    }
    scratchPixels = nullptr;

    // The export's choices end with it.
    if (exporting) {
        f_alphaBCGsave = f_alphaBCG.load();
        f_premultiAlpha = 0;
    }
    setWindowName(readPath(f_saveFile));
    f_showCursor = true;
    if (!written) {
        // A close that waited for this save does not happen: the picture is
        // not on disk, and a later save must not end the program by surprise.
        if (!exporting) MyOfAppGlutWindow::bCloseEvent = false;
        infoBox("Could not save the picture to " + target, "Info");
    } else if (!exporting)
        f_changedPicture = false;
    finishWork(WORK_SAVE);
}

void corvelApp::setWindowName(const std::string& name) {
    std::string base = name;
    const std::string::size_type slash = name.rfind('/');
    if (slash != std::string::npos && slash > 0) base = name.substr(slash + 1);
    std::string title = base + " | " + ofToString(artworkWidth) + "x" + ofToString(artworkHeight) +
                        (f_alphaBCG == 1 ? " pixels with alpha" : " pixels") +
                        (f_preview != 0 ? " | HalfRes" : " | FullRes") + " | " +
                        ofToString(static_cast<int>(f_scalez * 100 + 0.5f)) + "%";
    windowTitle = title;
    ofSetWindowTitle(title);
}
