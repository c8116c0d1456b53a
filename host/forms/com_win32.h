// COM on the forms' thread: the apartment for the program's life, and an
// owning reference to an interface (the wrappers both programs share).
//
//   forms::ComApartment com;                 // first thing of the program's thread
//   forms::ComRef<IAccessible> standard;
//   CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), standard.Put());
//   standard->get_accParent(...);            // Release()d at scope end
//
// The apartment is what screen readers' calls into the forms' accessible
// objects are delivered through, by the thread's message loop.
#pragma once

#include "com_ref_win32.h"

namespace forms {

using orvanel::ComApartment;
using orvanel::ComRef;

} // namespace forms
