// The stock controls the host's forms are made of: picture boxes, images,
// labels, rectangle outlines and an editable combo box, one file each. Places
// and sizes are in pixels of their container's client area, or in twips
// through its scale (control_win32.h).
//
//   class Dialog : public forms::Form {
//       forms::PictureBox panel{*this};       // a window inside the form
//       forms::Label caption{panel};          // drawn by the panel
//       forms::Image box{panel};
//       forms::ComboBox repeat{panel};
//     public:
//       Dialog() : Form(L"Settings") {
//           panel.MoveTwips(180, 420, 6795, 2175);
//           caption.SetCaption(L"BGM");
//           caption.SetAlignment(forms::Alignment::Center);
//       }
//   };
//
// Controls declared as members are made with the form's window when it loads
// (windowless ones are simply drawn by their container); a control made later
// shows at once.

#pragma once

#include "combo_box_win32.h"
#include "image_win32.h"
#include "label_win32.h"
#include "picture_box_win32.h"
#include "shape_win32.h"
