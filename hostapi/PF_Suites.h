/* Suites reached by name and version through the basic suite. */
#ifndef DOTSCREEN_HOSTAPI_PF_SUITES_H
#define DOTSCREEN_HOSTAPI_PF_SUITES_H

#include "PF_Params.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef A_long SPErr;
enum { kSPNoError = 0, kSPSuiteNotFoundError = 0x53214e46 /* 'S!NF' */ };

/* The basic suite hands itself to its calls, so a host can keep per-host state beside it
   (which suites to offer, for instance). */
typedef struct SPBasicSuite SPBasicSuite;
struct SPBasicSuite {
  SPErr (*AcquireSuite)(const SPBasicSuite* self, const char* name, A_long version,
                        const void** suite);
  SPErr (*ReleaseSuite)(const SPBasicSuite* self, const char* name, A_long version);
};

#define kPFWorldSuite "PF World Suite"
#define kPFWorldSuiteVersion1 1
#define kPFWorldSuiteVersion2 2

typedef struct PF_WorldSuite1 {
  PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags,
                      PF_EffectWorld* world);
  PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
} PF_WorldSuite1;

typedef struct PF_WorldSuite2 {
  PF_Err (*PF_NewWorld)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_Boolean clear_pix,
                        PF_PixelFormat pixel_format, PF_EffectWorld* world);
  PF_Err (*PF_DisposeWorld)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
  PF_Err (*PF_GetPixelFormat)(const PF_EffectWorld* world, PF_PixelFormat* pixel_format);
} PF_WorldSuite2;

#define kPFWorldTransformSuite "PF World Transform Suite"
#define kPFWorldTransformSuiteVersion1 1

typedef struct PF_WorldTransformSuite1 {
  /* Copies src_r of src into dst_r of dst: exact when the sizes agree, scaled otherwise.
     A null rectangle means the whole world. */
  PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                 PF_Rect* dst_r);
  PF_Err (*copy_hq)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                    PF_Rect* dst_r);
  /* Composites src_rec of src_world at (dest_x, dest_y) of dst_world by comp_mode, the
     source alpha multiplied by mask_world0's alpha when one is given. */
  PF_Err (*transfer_rect)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags m_flags,
                          PF_Field field, const PF_Rect* src_rec, const PF_EffectWorld* src_world,
                          const PF_CompositeMode* comp_mode, const PF_MaskWorld* mask_world0,
                          A_long dest_x, A_long dest_y, PF_EffectWorld* dst_world);
} PF_WorldTransformSuite1;

#define kPFFillMatteSuite "PF Fill Matte Suite"
#define kPFFillMatteSuiteVersion1 1

typedef struct PF_FillMatteSuite1 {
  /* Fills the rectangle (the whole world when null) with an 8-bit colour converted to the
     world's depth. */
  PF_Err (*fill)(PF_ProgPtr effect_ref, const PF_Pixel* color, const PF_Rect* dst_rect,
                 PF_EffectWorld* world);
} PF_FillMatteSuite1;

#define kPFHandleSuite "PF Handle Suite"
#define kPFHandleSuiteVersion1 1

typedef struct PF_HandleSuite1 {
  PF_Handle (*host_new_handle)(A_u_longlong size);
  void* (*host_lock_handle)(PF_Handle h);
  void (*host_unlock_handle)(PF_Handle h);
  void (*host_dispose_handle)(PF_Handle h);
  A_u_longlong (*host_get_handle_size)(PF_Handle h);
} PF_HandleSuite1;

#define kPFParamUtilsSuite "PF Param Utils Suite"
#define kPFParamUtilsSuiteVersion1 1

typedef struct PF_ParamUtilsSuite1 {
  /* Shows a parameter's new interface state (ui_flags) in the host's controls. */
  PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index,
                             const PF_ParamDef* defP);
} PF_ParamUtilsSuite1;

#define kPFRenderThreadsSuite "PF Render Threads Suite"
#define kPFRenderThreadsSuiteVersion1 1

typedef struct PF_RenderThreadsSuite1 {
  /* How many threads the effect may keep busy for the render effect_ref belongs to: at least
     1, and 1 outside renders. An effect that does not find this suite uses one thread. */
  PF_Err (*PF_GetRenderThreadCount)(PF_ProgPtr effect_ref, A_long* thread_count);
} PF_RenderThreadsSuite1;

#ifdef __cplusplus
}
#endif

#endif
