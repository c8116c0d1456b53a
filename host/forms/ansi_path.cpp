#include "ansi_path.h"

namespace forms {

AnsiPath ChooseAnsiPath(const std::wstring& path, AnsiPathPlatform& platform) {
    if (std::optional<std::string> asIs = platform.ExactAnsi(path)) {
        return {AnsiPathForm::AsIs, *asIs};
    }
    // Each part of a short form that needed one is made of ASCII; a part that
    // kept its long name (no short names on its volume) does not convert.
    if (std::optional<std::wstring> shortForm = platform.ShortForm(path)) {
        if (std::optional<std::string> text = platform.ExactAnsi(*shortForm)) {
            return {AnsiPathForm::Short, *text};
        }
    }
    return {};
}

} // namespace forms
