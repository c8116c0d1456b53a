// What Windows reads from the two programs without running them: the name the
// Screen Saver Settings list shows, the version, and the manifest that makes
// them DPI aware.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The folder holding the built programs, as Wine sees it.
std::wstring DistFolder() {
    // Wine maps the Unix root to drive Z:, so "/build/dist" becomes "Z:\build\dist". With
    // ORVANEL_DIST unset, the path is just "Z:" and every load below fails.
    const char* dist = std::getenv("ORVANEL_DIST");
    std::wstring path = L"Z:";
    for (const char* p = dist ? dist : ""; *p; ++p) {
        path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    }
    return path;
}

// Loading as a data file maps only the resources and runs none of the module's code. The handle is
// null when loading fails, so the destructor frees it only after a successful load.
struct Module {
    explicit Module(const std::wstring& name)
        : handle(LoadLibraryExW((DistFolder() + L"\\" + name).c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE)) {}
    ~Module() {
        if (handle) {
            FreeLibrary(handle);
        }
    }
    HMODULE handle;
};

// Reads resource id 1 of type 24, the manifest type, and returns empty text when it is missing.
// The length comes from SizeofResource because resource data need not end in a NUL.
std::string Manifest(HMODULE module) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!found) {
        return {};
    }
    HGLOBAL loaded = LoadResource(module, found);
    const char* text = static_cast<const char*>(LockResource(loaded));
    return text ? std::string(text, SizeofResource(module, found)) : std::string();
}

// Queries the block size, fetches the whole version block, then looks up the name in one string
// table. Any failing step returns empty text, so a test comparison fails instead of reading a null
// pointer.
std::wstring VersionString(const std::wstring& file, const wchar_t* name) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    std::string data(size, '\0');
    if (!GetFileVersionInfoW(file.c_str(), 0, size, &data[0])) {
        return {};
    }
    wchar_t* value = nullptr;
    UINT length = 0;
    std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) {
        return {};
    }
    return value;
}

std::string FixedVersion(const std::wstring& file) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::string data(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, &data[0]) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length)) {
        return {};
    }
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionLS));
}

TEST(Resources, TheScreensaverListShowsTheNameFromStringOne) {
    Module scr(L"Orvanel.scr");
    ASSERT_NE(scr.handle, nullptr);
    wchar_t name[64] = L"";
    ASSERT_GT(LoadStringW(scr.handle, 1, name, 64), 0);
    EXPECT_STREQ(name, L"Orvanel");
}

// commonControls6 requires the .scr's manifest to name the common controls dependency and the
// .dll's manifest not to name it.
TEST(Resources, BothProgramsCarryTheVersionAndAManifestThatMakesThemDpiAware) {
    struct Case {
        const wchar_t* file;
        const wchar_t* description;
        bool commonControls6;
    };
    const Case cases[] = {
        {L"Orvanel.scr", L"Orvanel screensaver", true},
        {L"Orvanel.dll", L"Orvanel renderer", false},
    };
    for (const Case& c : cases) {
        // Narrows the name by copying each wide character, which keeps these ASCII file names
        // intact.
        SCOPED_TRACE(testing::Message() << "file " << std::string(c.file, c.file + wcslen(c.file)));
        const std::wstring path = DistFolder() + L"\\" + c.file;
        EXPECT_EQ(FixedVersion(path), "1.0.0.0");
        EXPECT_EQ(VersionString(path, L"ProductVersion"), L"1.0.0");
        EXPECT_EQ(VersionString(path, L"ProductName"), L"Orvanel");
        EXPECT_EQ(VersionString(path, L"FileDescription"), c.description);
        EXPECT_EQ(VersionString(path, L"OriginalFilename"), std::wstring(c.file));

        Module module(c.file);
        ASSERT_NE(module.handle, nullptr);
        const std::string manifest = Manifest(module.handle);
        EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
        EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
        // Windows 10 and 11
        EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
        EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos,
                  c.commonControls6);
    }
}

} // namespace
