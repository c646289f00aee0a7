// A headless canvas for the display and input tests: a window whose size,
// position and screen are set by the test and which records what the engine
// asks of it, and a stand-in for the engine thread object that records the
// requests the engine sends to the panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Forwarders.h"
#include "core/corvelApp.h"
#include "ofw/ofAppBaseWindow.h"
#include "ofw/ofAppRunner.h"
#include "platform/Platform.h"

class FakeCanvasWindow : public ofAppBaseWindow {
public:
    int width = 960, height = 682, screenWidth = 1600, screenHeight = 1000;
    int frame[4] = {0, 0, 0, 0};  // left, right, top, bottom
    int x = 201, y = 28;
    int cursor = -1;
    std::vector<std::string> requests;  // moves and reshapes, in order

    void setWindowPosition(int nx, int ny) override {
        x = nx;
        y = ny;
        requests.push_back("move " + std::to_string(nx) + "," + std::to_string(ny));
    }
    void setWindowShape(int w, int h) override {
        requests.push_back("shape " + std::to_string(w) + "x" + std::to_string(h));
    }
    int getWindowPositionX() override { return x; }
    int getWindowPositionY() override { return y; }
    int getWidth() override { return width; }
    int getHeight() override { return height; }
    int getScreenWidth() override { return screenWidth; }
    int getScreenHeight() override { return screenHeight; }
    void getFrameExtents(int& left, int& right, int& top, int& bottom) override {
        left = frame[0];
        right = frame[1];
        top = frame[2];
        bottom = frame[3];
    }
    void setCursor(int c) override { cursor = c; }
};

class RecordingForwarders : public Forwarders {
public:
    std::vector<std::string> calls;
    void NewDialog() override { calls.push_back("NewDialog"); }
    void LoadDialog() override { calls.push_back("LoadDialog"); }
    void Save() override { calls.push_back("Save"); }
    void SaveAsDialog() override { calls.push_back("SaveAsDialog"); }
    void SliderSize(int n) override { calls.push_back("SliderSize " + std::to_string(n)); }
    void SliderEraserSize(int n) override { calls.push_back("SliderEraserSize " + std::to_string(n)); }
    void ZoomPlusClick() override { calls.push_back("ZoomPlus"); }
    void ZoomMinusClick() override { calls.push_back("ZoomMinus"); }
    void ZoomResetClick() override { calls.push_back("ZoomReset"); }
    void BrushClick() override { calls.push_back("BrushClick"); }
    void EraserClick() override { calls.push_back("EraserClick"); }
    void HelpSelected() override { calls.push_back("HelpSelected"); }
    void OnTop() override { calls.push_back("OnTop"); }
    // A panel shown beside the canvas, which keeps the focus, asks for none.
    void Show(bool s) override {
        calls.push_back(!s ? "Show(false)" : plat::panelBesideCanvas() ? "Show(true) beside the canvas" : "Show(true)");
    }
    void SetCloseEvent(bool c) override { calls.push_back(c ? "SetCloseEvent(true)" : "SetCloseEvent(false)"); }
};

using Calls = std::vector<std::string>;

// An engine object on a fake canvas, with an 800 by 600 black artwork and its
// preview in place.
class CanvasTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ofSetupOpenGL(&window, window.width, window.height, OF_WINDOW);
        app = std::make_unique<corvelApp>();
        app->baseApp = &panel;
        setArtwork(800, 600, OF_IMAGE_COLOR);
    }
    void TearDown() override {
        app.reset();
        static ofAppBaseWindow noWindow;  // answers like no window at all
        ofSetupOpenGL(&noWindow, 0, 0, OF_WINDOW);
        HeadlessTest::TearDown();
    }
    void setArtwork(int w, int h, ofImageType type) {
        app->artworkImage.allocate(w, h, type);
        app->previewImage.allocate(w / 2, h / 2, OF_IMAGE_COLOR);
        app->artworkWidth = w;
        app->artworkHeight = h;
        app->previewWidth = w / 2;
        app->previewHeight = h / 2;
        app->previewPixelCount = (w / 2) * (h / 2);
    }
    // Sets artwork pixel (x, y) to the colour (alpha, when present, to a).
    void setPixel(int x, int y, int r, int g, int b, int a = 255) {
        int bytes = app->artworkImage.bpp / 8;
        unsigned char* p = app->artworkImage.getPixels() + (size_t(y) * app->artworkImage.getWidth() + x) * bytes;
        p[0] = (unsigned char)r;
        p[1] = (unsigned char)g;
        p[2] = (unsigned char)b;
        if (bytes == 4) p[3] = (unsigned char)a;
    }

    FakeCanvasWindow window;
    RecordingForwarders panel;
    std::unique_ptr<corvelApp> app;
};
