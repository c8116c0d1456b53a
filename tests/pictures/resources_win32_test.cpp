// Orvanel.scr's resources as the host will load them: every picture by its
// id, with its size, the cursor with its hot spot and the icon at each size.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "resource_ids.h"

namespace {

// The tests live in tests/pictures of the build folder, the program in dist.
std::wstring ProgramPath() {
    // Dropping three trailing path parts turns build\tests\pictures\test.exe into build, and then
    // dist\Orvanel.scr is appended.
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    for (int up = 0; up < 3; ++up) {
        path = path.substr(0, path.find_last_of(L"\\/"));
    }
    return path + L"\\dist\\Orvanel.scr";
}

// Loading as a data file and image resource lets LoadImageW and LoadCursorW read from the program
// without running it. The ASSERT in SetUp ends the test on failure, and TearDown frees the module
// only when it loaded.
class ProgramResources : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = ::LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << ::GetLastError();
    }
    void TearDown() override {
        if (module_ != nullptr) {
            ::FreeLibrary(module_);
        }
    }
    HMODULE module_ = nullptr;
};

// LR_CREATEDIBSECTION keeps the bitmap's own 24 bits per pixel instead of converting it to the
// display's format, so bmBitsPixel can be checked.
TEST_F(ProgramResources, EveryBitmapLoadsWithItsSize) {
    const struct {
        int id;
        int width;
        int height;
    } bitmaps[] = {
        {IDB_PREVIEW_STILL, 152, 112},
        {IDB_DIALOG_STILL, 120, 90},
        {IDB_SKIN_NORMAL, 64, 25},
        {IDB_SKIN_HIGHLIGHT, 64, 25},
        {IDB_SKIN_HIGHLIGHTSELECT, 64, 25},
        {IDB_SKIN_SELECTED, 64, 25},
        {IDB_SKIN_PRESSED, 64, 25},
        {IDB_SKIN_DISABLE, 64, 25},
        {IDB_BOX_EMPTY, 12, 12},
        {IDB_BOX_FILLED, 12, 12},
        {IDB_BAND, 69, 125},
        {IDB_STAR0, 28, 28},
        {IDB_STAR1, 28, 28},
        {IDB_STAR2, 28, 28},
        {IDB_STAR3, 28, 28},
        {IDB_STAR4, 28, 28},
    };
    for (const auto& b : bitmaps) {
        HBITMAP bitmap = static_cast<HBITMAP>(
            ::LoadImageW(module_, MAKEINTRESOURCEW(b.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << b.id;
        BITMAP info = {};
        ASSERT_EQ(::GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, b.width) << b.id;
        EXPECT_EQ(info.bmHeight, b.height) << b.id;
        EXPECT_EQ(info.bmBitsPixel, 24) << b.id;
        ::DeleteObject(bitmap);
    }
}

// The top-edge middle and the left-edge middle must read back the frame colour that the picture
// tests require of the generated file.
TEST_F(ProgramResources, SkinFrameColourSurvivesTheResource) {
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(module_, MAKEINTRESOURCEW(IDB_SKIN_NORMAL),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    EXPECT_EQ(::GetPixel(dc, 32, 0), RGB(0, 60, 116));
    EXPECT_EQ(::GetPixel(dc, 0, 12), RGB(0, 60, 116));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
}

// fIcon is FALSE for a cursor, and the hot spot must be 12,1 as written into the file. A
// monochrome cursor may have no colour bitmap, hence the null check before deleting it.
TEST_F(ProgramResources, HandCursorHasItsHotSpot) {
    HCURSOR cursor = ::LoadCursorW(module_, MAKEINTRESOURCEW(IDC_POINTING_HAND));
    ASSERT_NE(cursor, nullptr) << ::GetLastError();
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 12u);
    EXPECT_EQ(info.yHotspot, 1u);
    BITMAP mask = {};
    ::GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    if (info.hbmColor != nullptr) {
        ::DeleteObject(info.hbmColor);
    }
    ::DeleteObject(info.hbmMask);
}

// Asking for each size must pick the matching image from the icon group, and its colour bitmap
// must be exactly that size.
TEST_F(ProgramResources, IconAtEverySize) {
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(
            ::LoadImageW(module_, MAKEINTRESOURCEW(IDI_ORVANEL), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        ASSERT_TRUE(::GetIconInfo(icon, &info)) << size;
        EXPECT_TRUE(info.fIcon);
        BITMAP colour = {};
        ASSERT_NE(info.hbmColor, nullptr) << size;
        ::GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
    // The program's own icon is the first: the shell takes the lowest id.
    EXPECT_NE(::FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr);
}

} // namespace
