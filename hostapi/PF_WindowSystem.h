/* The host's window system: modal dialogs from templates, their controls, window placement and
   the key state. get_platform_data(PF_PlatData_MAIN_WND) hands the effect the host's main
   window as a PF_WindowHandle, or null when the host has no window system. */
#ifndef DOTSCREEN_HOSTAPI_PF_WINDOWSYSTEM_H
#define DOTSCREEN_HOSTAPI_PF_WINDOWSYSTEM_H

#include <stdint.h>

#include "PF_Types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every window the host's front end knows (its main window, a dialog, a dialog's control) is a
   pointer to a PF_WindowSystem: the front end's own window object starts with one, and every
   call takes that window first, as in `w->set_window_text(w, "OK")`. */
typedef struct PF_WindowSystem PF_WindowSystem;
typedef const PF_WindowSystem* PF_WindowHandle;

typedef uintptr_t PF_WParam;
typedef intptr_t PF_LParam;
typedef intptr_t PF_DialogResult;

/* Messages a dialog procedure receives, with the numbers of the Windows messages. */
enum {
  PF_WM_DESTROY = 0x0002,    /* the dialog is going away; both parameters 0 */
  PF_WM_CLOSE = 0x0010,      /* the close box; both parameters 0 */
  PF_WM_NOTIFY = 0x004E,     /* word: the control id; long: the front end's notification */
  PF_WM_INITDIALOG = 0x0110, /* the first message; long: the run's initialisation parameter */
  PF_WM_COMMAND = 0x0111     /* word: control id in bits 0..15, notification code in 16..31 */
};

/* Control ids that the front end sends as WM_COMMAND by itself. */
enum { PF_IDOK = 1, PF_IDCANCEL = 2 /* also the Escape key */ };

/* Virtual key codes for is_key_down. */
enum { PF_VK_SHIFT = 0x10 };

typedef PF_DialogResult (*PF_DialogProc)(PF_WindowHandle window, A_u_long message,
                                         PF_WParam word_param, PF_LParam long_param);

/* Screen coordinates in pixels; right and bottom exclusive. */
typedef struct PF_WindowRect {
  A_long left, top, right, bottom;
} PF_WindowRect;

/* A picture: rows top to bottom, pixels as blue, green, red bytes (24 bits per pixel), each
   row padded to row_bytes (a multiple of 4). */
typedef struct PF_DialogBitmap {
  A_long id;
  A_long width, height;
  A_long bits_per_pixel;
  A_long row_bytes;
  const A_u_char* pixels;
} PF_DialogBitmap;

typedef A_long PF_DialogItemKind;
enum {
  PF_DialogItem_DEFAULT_BUTTON = 1,
  PF_DialogItem_BUTTON = 2,
  PF_DialogItem_GROUP_BOX = 3,
  PF_DialogItem_PICTURE = 4 /* shows `bitmap`, scaled to the item's size */
};

typedef A_long PF_DialogItemStyle;
enum { PF_DialogStyle_NONE = 0, PF_DialogStyle_TABSTOP = 1L << 0, PF_DialogStyle_GROUP = 1L << 1 };

enum { PF_DialogItem_NO_ID = -1 };

/* Positions and sizes are in dialog units: a quarter of the font's average character width
   across, an eighth of its height down. Texts are UTF-8. */
typedef struct PF_DialogItem {
  A_long id; /* PF_DialogItem_NO_ID for a control the effect never addresses */
  PF_DialogItemKind kind;
  PF_DialogItemStyle style;
  const A_char* text;            /* null for a picture */
  const PF_DialogBitmap* bitmap; /* a picture's image, else null */
  A_short left, top, width, height;
} PF_DialogItem;

typedef A_long PF_DialogFrameStyle;
enum {
  PF_DialogFrame_MODAL = 1L << 0,
  PF_DialogFrame_TITLE_BAR = 1L << 1,
  PF_DialogFrame_SYSTEM_MENU = 1L << 2
};

typedef struct PF_DialogTemplate {
  A_long id;
  A_long language; /* Windows language id: 1041 Japanese, 1033 English (United States) */
  PF_DialogFrameStyle frame;
  const A_char* title;
  const A_char* font_name;
  A_short font_points;
  A_short left, top, width, height;
  A_long item_count;
  const PF_DialogItem* items;
} PF_DialogTemplate;

struct PF_WindowSystem {
  /* Shows `dialog` over `parent` and runs it modally: sends the procedure WM_INITDIALOG with
     `init_param`, then WM_COMMAND, WM_NOTIFY and WM_CLOSE as the user acts, until the
     procedure calls end_dialog; then WM_DESTROY. Returns the result given to end_dialog, or -1
     when the dialog cannot be shown. */
  PF_DialogResult (*run_modal_dialog)(PF_WindowHandle parent, const PF_DialogTemplate* dialog,
                                      PF_DialogProc proc, PF_LParam init_param);
  /* Ends a running dialog's modal loop with `result`. */
  PF_Err (*end_dialog)(PF_WindowHandle dialog, PF_DialogResult result);
  /* The control of a running dialog with that id, or null. */
  PF_WindowHandle (*get_dialog_item)(PF_WindowHandle dialog, A_long item_id);
  /* A dialog's parent (the window it was run over), a control's dialog; null for the main
     window. */
  PF_WindowHandle (*get_parent)(PF_WindowHandle window);
  /* A dialog's title, or a control's text. */
  PF_Err (*set_window_text)(PF_WindowHandle window, const A_char* text);
  PF_Err (*enable_window)(PF_WindowHandle window, PF_Boolean enable);
  PF_Err (*get_window_rect)(PF_WindowHandle window, PF_WindowRect* rect);
  PF_Err (*move_window)(PF_WindowHandle window, A_long left, A_long top, A_long width,
                        A_long height, PF_Boolean repaint);
  /* Whether the key is held down now. */
  PF_Boolean (*is_key_down)(PF_WindowHandle window, A_long virtual_key);
};

#ifdef __cplusplus
}
#endif

#endif
