/* Resource ids of Orvanel.scr, shared by Orvanel.rc and the code that loads
   the pictures; plain defines so the resource compiler reads them too. */
#pragma once

/* The program icon; the lowest id is the one the shell shows for the file. */
#define IDI_ORVANEL 1

/* The banner's pointing hand (not IDC_HAND: the system's own hand cursor has that name). */
#define IDC_POINTING_HAND 101

/* Stills of the effect: the preview pane's and the settings dialog's. */
#define IDB_PREVIEW_STILL 201
#define IDB_DIALOG_STILL 202

/* The command button's skins, one per look. */
#define IDB_SKIN_NORMAL 211
#define IDB_SKIN_HIGHLIGHT 212
#define IDB_SKIN_HIGHLIGHTSELECT 213
#define IDB_SKIN_SELECTED 214
#define IDB_SKIN_PRESSED 215
#define IDB_SKIN_DISABLE 216

/* The dialog's mode-row boxes. */
#define IDB_BOX_EMPTY 221
#define IDB_BOX_FILLED 222

/* The banner's light band and its sparkle, smallest to largest. */
#define IDB_BAND 231
#define IDB_STAR0 241
#define IDB_STAR1 242
#define IDB_STAR2 243
#define IDB_STAR3 244
#define IDB_STAR4 245
