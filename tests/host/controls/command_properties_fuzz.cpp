// A button's stored properties come with the dialog's layout: read them from
// any bytes; what the control then writes must read back to the same control.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Command.h"
#include "recording_command.h"

namespace {

forms::PropertyBag ReadThenWrite(const forms::PropertyBag& stored) {
    RecordingCommand platform;
    CommandController button(platform);
    button.ReadProperties(stored);
    forms::PropertyBag written;
    button.WriteProperties(written);
    return written;
}

void Check(const forms::PropertyBag& stored) {
    const forms::PropertyBag once = ReadThenWrite(stored);
    if (!(ReadThenWrite(once) == once)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bag = forms::PropertyBag::FromText(text)) {
        Check(*bag);
    }
    // The same bytes as the six values, separated by commas, so that inputs
    // without the layout's syntax reach every key.
    static const char* const keys[] = {"Enabled",  "Caption",    "Font",
                                       "FirstRun", "FontColour", "Visible"};
    forms::PropertyBag values;
    for (const char* key : keys) {
        const std::size_t comma = text.find(',');
        values.Write(key, text.substr(0, comma), "");
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    Check(values);
    return 0;
}
