// The ANSI code page and the short names of the running system.
#include "ansi_path.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace forms {

namespace {

struct SystemAnsiPaths final : AnsiPathPlatform {
    std::optional<std::string> ExactAnsi(std::wstring_view text) override {
        if (text.empty()) {
            return std::string();
        }
        if (text.size() > INT_MAX) {
            return std::nullopt;
        }
        const int length = static_cast<int>(text.size());
        // Without WC_NO_BEST_FIT_CHARS a character the code page lacks may
        // become a look-alike, which names another file. UTF-8 as the code
        // page holds every character and takes neither that flag nor a
        // default-character report; only broken surrogates fail it.
        const UINT codePage = GetACP();
        const bool utf8 = codePage == CP_UTF8;
        const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
        BOOL usedDefault = FALSE;
        BOOL* reportDefault = utf8 ? nullptr : &usedDefault;
        const int n = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr,
                                          reportDefault);
        if (n <= 0 || usedDefault) {
            return std::nullopt;
        }
        std::string out(static_cast<std::size_t>(n), '\0');
        if (WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), n, nullptr,
                                reportDefault) != n ||
            usedDefault) {
            return std::nullopt;
        }
        return out;
    }

    std::optional<std::wstring> ShortForm(const std::wstring& path) override {
        // The answer's length can change between the two calls (the file was
        // renamed meanwhile), so the buffer grows until it holds it.
        DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
        for (int tries = 0; size > 0 && tries < 4; ++tries) {
            std::vector<wchar_t> buffer(size);
            const DWORD n = GetShortPathNameW(path.c_str(), buffer.data(), size);
            if (n == 0) {
                break;
            }
            if (n < size) {
                return std::wstring(buffer.data(), n);
            }
            size = n;
        }
        return std::nullopt;
    }
};

} // namespace

AnsiPath AnsiPathOf(const std::wstring& path) {
    SystemAnsiPaths system;
    return ChooseAnsiPath(path, system);
}

} // namespace forms
