/*
 * Sets up the borderless black preview form, kept out of the taskbar, with the still loaded from
 * resources at its top-left; unloading the form posts WM_CLOSE to its own window.
 */
#include "Orvanel_R_win32.h"

#include "names.h"
#include "resource_ids.h"

Orvanel_R::Orvanel_R() : Form(orvanel::Wide(orvanel::kPreviewCaption).text) {
    SetBorderStyle(forms::BorderStyle::None);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetBackColor(RGB(0, 0, 0));
    Move(0, 0, 2595, 1935);               // replaced by the pane's size
    Img_Prev.MoveTwips(0, 0, 2280, 1680); // the still's 152 x 112 pixels at 96 dpi
    Img_Prev.SetPicture(forms::Picture::FromResource(IDB_PREVIEW_STILL));
}

void Orvanel_R::OnUnload() {
    // Posted rather than sent, so the close is queued and handled only after this unload handler
    // has returned.
    PostMessageA(Hwnd(), WM_CLOSE, 0, 0);
}
