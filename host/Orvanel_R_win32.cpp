#include "Orvanel_R_win32.h"

#include "Orvanel_B_preview.h"
#include "resource_ids.h"
#include "wide_win32.h"

Orvanel_R::Orvanel_R() : Form(forms::WidenUtf8(kPreviewCaption)) {
    SetBorderStyle(forms::BorderStyle::None);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetBackColor(RGB(0, 0, 0));
    Move(0, 0, 2595, 1935); // replaced by the pane's size
    Img_Prev.Move(0, 0, 152, 112);
    Img_Prev.SetPicture(forms::Picture::FromResource(IDB_PREVIEW_STILL));
}

void Orvanel_R::OnUnload() {
    PostMessageA(Hwnd(), WM_CLOSE, 0, 0);
}
