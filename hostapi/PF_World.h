/* Pixel worlds, compositing modes and masks. */
#ifndef DOTSCREEN_HOSTAPI_PF_WORLD_H
#define DOTSCREEN_HOSTAPI_PF_WORLD_H

#include "PF_Types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef A_long PF_WorldFlags;
enum {
  PF_WorldFlag_DEEP = 1L << 0, /* 16-bit channels */
  PF_WorldFlag_WRITEABLE = 1L << 1
};

typedef A_long PF_NewWorldFlags;
enum {
  PF_NewWorldFlag_NONE = 0,
  PF_NewWorldFlag_CLEAR_PIXELS = 1L << 0,
  PF_NewWorldFlag_DEEP_PIXELS = 1L << 1
};

/* Row y starts at data + y * rowbytes; pixel x of a row at x times the pixel size. */
typedef struct PF_LayerDef {
  PF_WorldFlags world_flags;
  PF_PixelPtr data;
  A_long rowbytes;
  A_long width;
  A_long height;
  PF_UnionableRect extent_hint;
  A_long origin_x;
  A_long origin_y;
  PF_RationalScale pix_aspect_ratio;
  A_long dephault;                  /* layer parameter default: PF_LayerDefault_* */
  void* platform_ref;               /* the host's own; effects leave it alone */
  PF_PixelFormat host_pixel_format; /* the host's own record; effects ask PF_GetPixelFormat */
} PF_LayerDef;

typedef PF_LayerDef PF_EffectWorld;

typedef A_long PF_Quality;
enum { PF_Quality_LO = 0, PF_Quality_HI = 1 };

typedef A_long PF_Field;
enum { PF_Field_FRAME = 0, PF_Field_UPPER = 1, PF_Field_LOWER = 2 };

typedef A_long PF_ModeFlags;
enum { PF_MF_Alpha_PREMUL = 0, PF_MF_Alpha_STRAIGHT = 1L << 0 };

typedef A_long PF_TransferMode;
enum { PF_Xfer_NONE = -1, PF_Xfer_COPY = 0, PF_Xfer_BEHIND = 1, PF_Xfer_IN_FRONT = 2 };

typedef struct PF_CompositeMode {
  PF_TransferMode xfer;
  A_long rand_seed;
  A_u_char opacity;
  PF_Boolean rgb_only;
  A_u_short opacitySu; /* 16-bit opacity, 0..32768 */
} PF_CompositeMode;

typedef A_long PF_MaskFlags;
enum { PF_MaskFlag_NONE = 0, PF_MaskFlag_INVERTED = 1L << 0 };

/* The mask's alpha multiplies the source alpha; the mask world sits at `offset` in the
   destination; where the mask has no pixel its alpha counts as 0, so a record whose mask
   world has no data masks everything out (and, inverted, nothing). */
typedef struct PF_MaskWorld {
  PF_EffectWorld mask;
  PF_Point offset;
  PF_MaskFlags what_is_mask;
} PF_MaskWorld;

typedef A_long PF_ChannelMask;
enum {
  PF_ChannelMask_ALPHA = 1,
  PF_ChannelMask_RED = 2,
  PF_ChannelMask_GREEN = 4,
  PF_ChannelMask_BLUE = 8,
  PF_ChannelMask_ARGB = 15
};

#ifdef __cplusplus
}
#endif

#endif
