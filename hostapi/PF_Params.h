/* Parameter definitions: types, flags and the value union. */
#ifndef DOTSCREEN_HOSTAPI_PF_PARAMS_H
#define DOTSCREEN_HOSTAPI_PF_PARAMS_H

#include "PF_World.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PF_MAX_EFFECT_PARAM_NAME_LEN 31
#define PF_MAX_PARAM_VALUE_LEN 31
#define PF_MAX_PARAM_DESCRIPTION_LEN 31

typedef A_long PF_ParamType;
enum {
  PF_Param_RESERVED = -1,
  PF_Param_LAYER = 0,
  PF_Param_SLIDER = 1,
  PF_Param_FIX_SLIDER = 2,
  PF_Param_ANGLE = 3,
  PF_Param_CHECKBOX = 4,
  PF_Param_COLOR = 5,
  PF_Param_POINT = 6,
  PF_Param_POPUP = 7,
  PF_Param_FLOAT_SLIDER = 10,
  PF_Param_GROUP_START = 13,
  PF_Param_GROUP_END = 14
};

typedef A_long PF_ParamFlags;
enum {
  PF_ParamFlag_RESERVED1 = 1L << 0,
  PF_ParamFlag_CANNOT_TIME_VARY = 1L << 1,
  PF_ParamFlag_CANNOT_INTERP = 1L << 2,
  PF_ParamFlag_COLLAPSE_TWIRLY = 1L << 4,
  PF_ParamFlag_START_COLLAPSED = PF_ParamFlag_COLLAPSE_TWIRLY << 1, /* 0x20 */
  PF_ParamFlag_SUPERVISE = 1L << 6
};

typedef A_long PF_ParamUIFlags;
enum { PF_PUI_NONE = 0, PF_PUI_DISABLED = 1L << 5 };

typedef A_long PF_ChangeFlags;
enum { PF_ChangeFlag_NONE = 0, PF_ChangeFlag_CHANGED_VALUE = 1L << 0 };

typedef A_short PF_ValueDisplayFlags;
enum {
  PF_ValueDisplayFlag_NONE = 0,
  PF_ValueDisplayFlag_PERCENT = 1 << 0,
  PF_ValueDisplayFlag_PIXEL = 1 << 1
};

typedef A_u_long PF_FSliderFlags;
enum { PF_FSliderFlag_NONE = 0, PF_FSliderFlag_WANT_PHASE = 1L << 0 };

enum { PF_LayerDefault_MYSELF = -1, PF_LayerDefault_NONE = 0 };

/* Every value record starts with its current value, so the first bytes of the union are
   the value: a checkbox's low byte, a popup's, slider's, angle's or colour's four bytes,
   a float slider's double, a point's x then y. */
typedef struct PF_SliderDef {
  A_long value;
  A_char value_str[PF_MAX_PARAM_VALUE_LEN + 1];
  A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
  A_long valid_min, valid_max;
  A_long slider_min, slider_max;
  A_long dephault;
} PF_SliderDef;

typedef struct PF_FloatSliderDef {
  PF_FpLong value;
  PF_FpLong phase;
  A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
  PF_FpShort valid_min, valid_max;
  PF_FpShort slider_min, slider_max;
  PF_FpShort dephault;
  A_short precision;
  PF_ValueDisplayFlags display_flags;
  PF_FSliderFlags fs_flags;
  PF_FpShort curve_tolerance;
} PF_FloatSliderDef;

typedef struct PF_AngleDef {
  PF_Fixed value; /* degrees, 16.16 */
  PF_Fixed dephault;
  PF_Fixed valid_min, valid_max;
} PF_AngleDef;

typedef struct PF_ColorDef {
  PF_Pixel value;
  PF_Pixel dephault;
} PF_ColorDef;

typedef struct PF_CheckBoxDef {
  A_long value;
  A_char dephault;
  A_char reserved;
  A_short reserved1;
  union {
    const A_char* nameptr; /* text beside the box */
  } u;
} PF_CheckBoxDef;

typedef struct PF_PopupDef {
  A_long value; /* 1-based item number */
  A_short num_choices;
  A_short dephault;
  union {
    const A_char* namesptr; /* items separated by '|'; "(-" is a separator */
  } u;
} PF_PopupDef;

typedef struct PF_PointDef {
  PF_Fixed x_value, y_value; /* layer pixels, 16.16; defaults are percent of the layer */
  A_char reserved[3];
  PF_Boolean restrict_bounds;
  PF_Fixed x_dephault, y_dephault;
} PF_PointDef;

typedef union PF_ParamDefUnion {
  PF_LayerDef ld;
  PF_SliderDef sd;
  PF_AngleDef ad;
  PF_ColorDef cd;
  PF_CheckBoxDef bd;
  PF_PopupDef pd;
  PF_PointDef td;
  PF_FloatSliderDef fs_d;
} PF_ParamDefUnion;

/* `id` is the parameter's disk id, given at parameter setup; `change_flags` is what an
   effect hands back from PF_Cmd_USER_CHANGED_PARAM. Kept apart so neither clobbers the other. */
typedef struct PF_ParamDefUU {
  A_long id;
  PF_ChangeFlags change_flags;
} PF_ParamDefUU;

typedef struct PF_ParamDef {
  PF_ParamDefUU uu;
  PF_ParamUIFlags ui_flags;
  A_short ui_width;
  A_short ui_height;
  PF_ParamType param_type;
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_ParamFlags flags;
  A_long unused;
  PF_ParamDefUnion u;
} PF_ParamDef;

typedef PF_ParamDef* PF_ParamDefPtr;
typedef PF_ParamDef** PF_ParamList;

#ifdef __cplusplus
}
#endif

#endif
