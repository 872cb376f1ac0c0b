/* Basic types of the effect interface: integers, fixed point, rectangles, pixels, error codes. */
#ifndef DOTSCREEN_HOSTAPI_PF_TYPES_H
#define DOTSCREEN_HOSTAPI_PF_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef char A_char;
typedef uint8_t A_u_char;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int64_t A_longlong;
typedef uint64_t A_u_longlong;
typedef uint8_t A_Boolean;
typedef A_Boolean PF_Boolean;

typedef A_long PF_Fixed; /* signed 16.16 */
typedef double PF_FpLong;
typedef float PF_FpShort;

typedef A_long PF_Err;
typedef A_long PF_ParamIndex;

enum {
  PF_Err_NONE = 0,
  PF_Err_OUT_OF_MEMORY = 4,
  PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
  PF_Err_INVALID_INDEX = 513,
  PF_Err_UNRECOGNIZED_PARAM_TYPE = 514,
  PF_Err_INVALID_CALLBACK = 515,
  PF_Err_BAD_CALLBACK_PARAM = 516,
  PF_Interrupt_CANCEL = 517,
  PF_Err_CANNOT_PARSE_KEYFRAME_TEXT = 518
};

/* The interface's name of an error code; "unknown" for a code it does not define. */
static inline const char* PF_ErrorName(PF_Err code) {
  switch (code) {
    case PF_Err_NONE: return "PF_Err_NONE";
    case PF_Err_OUT_OF_MEMORY: return "PF_Err_OUT_OF_MEMORY";
    case PF_Err_INTERNAL_STRUCT_DAMAGED: return "PF_Err_INTERNAL_STRUCT_DAMAGED";
    case PF_Err_INVALID_INDEX: return "PF_Err_INVALID_INDEX";
    case PF_Err_UNRECOGNIZED_PARAM_TYPE: return "PF_Err_UNRECOGNIZED_PARAM_TYPE";
    case PF_Err_INVALID_CALLBACK: return "PF_Err_INVALID_CALLBACK";
    case PF_Err_BAD_CALLBACK_PARAM: return "PF_Err_BAD_CALLBACK_PARAM";
    case PF_Interrupt_CANCEL: return "PF_Interrupt_CANCEL";
    case PF_Err_CANNOT_PARSE_KEYFRAME_TEXT: return "PF_Err_CANNOT_PARSE_KEYFRAME_TEXT";
    default: return "unknown";
  }
}

/* Four-character codes as C writes them ('FXTC'): first character in the high byte. */
#define PF_FOURCC(a, b, c, d) \
  ((A_long)(((A_u_long)(a) << 24) | ((A_u_long)(b) << 16) | ((A_u_long)(c) << 8) | (A_u_long)(d)))

/* A rectangle of the world-transform and fill calls: four signed 16-bit values. */
typedef struct PF_Rect {
  A_short top, left, bottom, right;
} PF_Rect;

/* A rectangle of the smart-render calls: 32-bit, left/top inclusive, right/bottom exclusive. */
typedef struct PF_LRect {
  A_long left, top, right, bottom;
} PF_LRect;

typedef PF_LRect PF_UnionableRect;

typedef struct PF_Point {
  A_short v, h;
} PF_Point;

typedef struct PF_RationalScale {
  A_long num;
  A_u_long den;
} PF_RationalScale;

typedef struct PF_SpecVersion {
  A_short major;
  A_short minor;
} PF_SpecVersion;

/* Channels in the order alpha, red, green, blue. 16-bit channels run 0..32768. */
typedef struct PF_Pixel {
  A_u_char alpha, red, green, blue;
} PF_Pixel;

typedef struct PF_Pixel16 {
  A_u_short alpha, red, green, blue;
} PF_Pixel16;

typedef struct PF_PixelFloat {
  PF_FpShort alpha, red, green, blue;
} PF_PixelFloat;

typedef PF_Pixel PF_Pixel8;
typedef PF_PixelFloat PF_Pixel32;
typedef void* PF_PixelPtr;

/* Pixel-format tags: the little-endian bytes of the 32-bit value spell the code. */
typedef A_long PF_PixelFormat;
enum {
  PF_PixelFormat_ARGB32 = 0x62677261,  /* "argb" */
  PF_PixelFormat_ARGB64 = 0x36316561,  /* "ae16" */
  PF_PixelFormat_ARGB128 = 0x32336561, /* "ae32" */
  PF_PixelFormat_INVALID = 0x66646162  /* "badf" */
};

/* Opaque to effects: the host's record of one effect instance at one call. */
typedef struct PF_ProgressInfo* PF_ProgPtr;

/* Opaque host memory handle: locked to get at its bytes. */
typedef struct PF_HandleRecord* PF_Handle;

#ifdef __cplusplus
}
#endif

#endif
