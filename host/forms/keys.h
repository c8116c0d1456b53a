// The keys a form and its controls act on themselves: those of a dialog.
// Every other key goes its usual way (into a text field, say).
#pragma once

namespace forms {

enum class Key { Enter, Escape, Space, Up, Down, Left, Right };

} // namespace forms
