// Orvanel_R: the preview form. One image, the still of the effect, on black;
// no border, not in the taskbar. ShowPreview (Orvanel_B_preview.h) makes it a
// child of the display settings panel's preview pane and sizes it to fill it.
#pragma once

#include "form_win32.h"
#include "image_win32.h"

class Orvanel_R : public forms::Form {
  public:
    Orvanel_R();

    forms::Image Img_Prev{*this};

  protected:
    void OnUnload() override;
};
