// What the tests read of an accessible object, as a screen reader asks it.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>

// A part of an object (CHILDID_SELF for the object itself) as a VARIANT.
inline VARIANT AccessiblePart(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline std::wstring AccessibleName(IAccessible* object, long part) {
    BSTR name = nullptr;
    object->get_accName(AccessiblePart(part), &name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

// A number the object answers as a VARIANT (its role, its state); -1 for none.
inline long AccessibleNumber(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
                             IAccessible* object, long part) {
    VARIANT v;
    VariantInit(&v);
    (object->*get)(AccessiblePart(part), &v);
    return v.vt == VT_I4 ? v.lVal : -1;
}
