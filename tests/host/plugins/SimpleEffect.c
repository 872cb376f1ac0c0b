/* A small real effect for the host's tests: a coloured box at a point, composited in front of
   the input through an optional mask layer, by the classic and the smart render paths. All
   pixel work goes through the host's suites, so both paths must give the same pixels. */
#include <stdatomic.h>
#include <stdlib.h>
#include <string.h>

#include "PiplBytes.h"

#define SIMPLE_VERSION PF_VERSION(2, 0, 1, PF_Stage_BETA, 7)
#define SIMPLE_FLAGS (PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_WIDE_TIME_INPUT)
#define SIMPLE_FLAGS2 \
  (PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE | PF_OutFlag2_I_AM_THREADSAFE)

PIPL_SECTION static const unsigned char kPipl[] = {PIPL_HEADER(6),
                                                   PIPL_RECORD('k', 'i', 'n', 'd', 4),
                                                   PIPL_CODE('e', 'F', 'K', 'T'),
                                                   PIPL_RECORD('n', 'a', 'm', 'e', 8),
                                                   6,
                                                   'S',
                                                   'i',
                                                   'm',
                                                   'p',
                                                   'l',
                                                   'e',
                                                   0,
                                                   PIPL_RECORD('w', 'x', '8', '6', 16),
                                                   'E',
                                                   'n',
                                                   't',
                                                   'r',
                                                   'y',
                                                   'P',
                                                   'o',
                                                   'i',
                                                   'n',
                                                   't',
                                                   'F',
                                                   'u',
                                                   'n',
                                                   'c',
                                                   0,
                                                   0,
                                                   PIPL_RECORD('e', 'V', 'E', 'R', 4),
                                                   PIPL_U32(SIMPLE_VERSION),
                                                   PIPL_RECORD('e', 'G', 'L', 'O', 4),
                                                   PIPL_U32(SIMPLE_FLAGS),
                                                   PIPL_RECORD('e', 'G', 'L', '2', 4),
                                                   PIPL_U32(SIMPLE_FLAGS2)};

enum { kColor = 1, kOpacity, kCenter, kSize, kMaskLayer, kUseMask, kParamCount };
enum { kProgressSteps = 4 };

typedef struct Values {
  PF_Pixel color;
  A_long opacity; /* percent */
  PF_Fixed x, y;  /* render pixels */
  double size;    /* half side at full resolution */
  A_long useMask;
} Values;

static atomic_int deletedPreRenderData; /* smart renders run on several threads */

PIPL_EXPORT int simpleDeletedPreRenderData(void) { return atomic_load(&deletedPreRenderData); }

static void deletePreRenderData(void* data) {
  free(data);
  atomic_fetch_add(&deletedPreRenderData, 1);
}

static PF_Err addParams(PF_InData* in, PF_OutData* out) {
  PF_ParamDef def;
  PF_Err err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_COLOR;
  in->utils->ansi.strcpy(def.name, "Color");
  def.u.cd.value.alpha = 255, def.u.cd.value.red = 200, def.u.cd.value.green = 40,
  def.u.cd.value.blue = 10;
  def.u.cd.dephault = def.u.cd.value;
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_SLIDER;
  in->utils->ansi.strcpy(def.name, "Opacity");
  def.u.sd.valid_max = def.u.sd.slider_max = 100;
  def.u.sd.value = def.u.sd.dephault = 100;
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_POINT;
  in->utils->ansi.strcpy(def.name, "Center");
  def.u.td.x_value = def.u.td.x_dephault = 50 << 16;
  def.u.td.y_value = def.u.td.y_dephault = 50 << 16;
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_FLOAT_SLIDER;
  in->utils->ansi.strcpy(def.name, "Size");
  def.u.fs_d.valid_max = def.u.fs_d.slider_max = 1000.0f;
  def.u.fs_d.dephault = 3.0f;
  def.u.fs_d.value = 3.0;
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_LAYER;
  in->utils->ansi.strcpy(def.name, "Mask Layer");
  def.u.ld.dephault = PF_LayerDefault_NONE;
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  memset(&def, 0, sizeof def);
  def.param_type = PF_Param_CHECKBOX;
  in->utils->ansi.strcpy(def.name, "Use Mask");
  if ((err = in->inter.add_param(in->effect_ref, -1, &def)) != 0) return err;
  out->num_params = kParamCount;
  return PF_Err_NONE;
}

/* Reads every value but the layer at the render time. */
static PF_Err readValues(PF_InData* in, Values* v) {
  PF_ParamDef def;
  PF_Err err;
  A_long i;
  for (i = kColor; i < kParamCount; ++i) {
    if (i == kMaskLayer) continue;
    err = in->inter.checkout_param(in->effect_ref, i, in->current_time, in->time_step,
                                   in->time_scale, &def);
    if (err != 0) return err;
    switch (i) {
      case kColor: v->color = def.u.cd.value; break;
      case kOpacity: v->opacity = def.u.sd.value; break;
      case kCenter: v->x = def.u.td.x_value, v->y = def.u.td.y_value; break;
      case kSize: v->size = def.u.fs_d.value; break;
      case kUseMask: v->useMask = def.u.bd.value; break;
      default: break;
    }
    if ((err = in->inter.checkin_param(in->effect_ref, &def)) != 0) return err;
  }
  return PF_Err_NONE;
}

static PF_Err renderFrame(PF_InData* in, const Values* v, PF_EffectWorld* input,
                          PF_EffectWorld* mask, PF_EffectWorld* output) {
  const SPBasicSuite* basic = in->pica_basicP;
  const PF_WorldSuite2* worlds = 0;
  const PF_FillMatteSuite1* fills = 0;
  const PF_WorldTransformSuite1* transforms = 0;
  PF_EffectWorld dots;
  PF_PixelFormat format = PF_PixelFormat_INVALID;
  PF_Pixel clear = {0, 0, 0, 0};
  PF_Rect box;
  PF_CompositeMode mode;
  PF_MaskWorld maskWorld;
  PF_Err err = PF_Err_NONE;
  double half, scale, cx, cy;
  A_long step;
  if (basic->AcquireSuite(basic, kPFWorldSuite, 2, (const void**)&worlds) != 0)
    return PF_Err_BAD_CALLBACK_PARAM;
  if (basic->AcquireSuite(basic, kPFFillMatteSuite, 1, (const void**)&fills) != 0) {
    basic->ReleaseSuite(basic, kPFWorldSuite, 2);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  if (basic->AcquireSuite(basic, kPFWorldTransformSuite, 1, (const void**)&transforms) != 0) {
    basic->ReleaseSuite(basic, kPFWorldSuite, 2);
    basic->ReleaseSuite(basic, kPFFillMatteSuite, 1);
    return PF_Err_BAD_CALLBACK_PARAM;
  }
  err = fills->fill(in->effect_ref, &clear, 0, output);
  if (!err) err = transforms->copy(in->effect_ref, input, output, 0, 0);
  if (!err) err = worlds->PF_GetPixelFormat(output, &format);
  if (!err)
    err = worlds->PF_NewWorld(in->effect_ref, output->width, output->height, 1, format, &dots);
  if (!err) {
    scale = (double)in->downsample_x.num / in->downsample_x.den;
    half = v->size * scale;
    cx = v->x / 65536.0;
    cy = v->y / 65536.0;
    box.left = (A_short)(cx - half), box.right = (A_short)(cx + half);
    box.top = (A_short)(cy - half), box.bottom = (A_short)(cy + half);
    err = fills->fill(in->effect_ref, &v->color, &box, &dots);
    for (step = 1; !err && step <= kProgressSteps; ++step)
      err = in->inter.progress(in->effect_ref, step, kProgressSteps);
    if (!err) {
      memset(&mode, 0, sizeof mode);
      mode.xfer = PF_Xfer_IN_FRONT;
      mode.opacity = (A_u_char)(v->opacity * 255 / 100);
      mode.opacitySu = (A_u_short)(v->opacity * 32768 / 100);
      memset(&maskWorld, 0, sizeof maskWorld);
      if (v->useMask && mask != 0) maskWorld.mask = *mask;
      err = transforms->transfer_rect(in->effect_ref, in->quality, PF_MF_Alpha_STRAIGHT,
                                      PF_Field_FRAME, 0, &dots, &mode, v->useMask ? &maskWorld : 0,
                                      0, 0, output);
    }
    worlds->PF_DisposeWorld(in->effect_ref, &dots);
  }
  basic->ReleaseSuite(basic, kPFWorldSuite, 2);
  basic->ReleaseSuite(basic, kPFFillMatteSuite, 1);
  basic->ReleaseSuite(basic, kPFWorldTransformSuite, 1);
  return err;
}

static PF_Err render(PF_InData* in, PF_ParamDef* params[], PF_LayerDef* output) {
  Values v;
  PF_ParamDef mask;
  PF_Err err = readValues(in, &v);
  if (err) return err;
  err = in->inter.checkout_param(in->effect_ref, kMaskLayer, in->current_time, in->time_step,
                                 in->time_scale, &mask);
  if (err) return err;
  err = renderFrame(in, &v, &params[0]->u.ld, mask.u.ld.data ? &mask.u.ld : 0, output);
  in->inter.checkin_param(in->effect_ref, &mask);
  return err;
}

static PF_Err smartPreRender(PF_InData* in, PF_PreRenderExtra* extra) {
  PF_CheckoutResult result;
  PF_RenderRequest request = extra->input->output_request;
  PF_Err err;
  Values* v = (Values*)calloc(1, sizeof(Values));
  if (v == 0) return PF_Err_OUT_OF_MEMORY;
  extra->output->pre_render_data = v;
  extra->output->delete_pre_render_data_func = &deletePreRenderData;
  if ((err = readValues(in, v)) != 0) return err;
  err = extra->cb->checkout_layer(in->effect_ref, 0, 0, &request, in->current_time, in->time_step,
                                  in->time_scale, &result);
  if (err) return err;
  extra->output->result_rect = result.result_rect;
  extra->output->max_result_rect = result.max_result_rect;
  return extra->cb->checkout_layer(in->effect_ref, kMaskLayer, 1, &request, in->current_time,
                                   in->time_step, in->time_scale, &result);
}

static PF_Err smartRender(PF_InData* in, PF_SmartRenderExtra* extra) {
  PF_EffectWorld* input = 0;
  PF_EffectWorld* output = 0;
  PF_EffectWorld* mask = 0;
  const Values* v = (const Values*)extra->input->pre_render_data;
  PF_Err err;
  if (v == 0) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if ((err = extra->cb->checkout_layer_pixels(in->effect_ref, 0, &input)) != 0) return err;
  if ((err = extra->cb->checkout_output(in->effect_ref, &output)) != 0) return err;
  if ((err = extra->cb->checkout_layer_pixels(in->effect_ref, 1, &mask)) != 0) return err;
  err = renderFrame(in, v, input, mask, output);
  if (!err) err = extra->cb->checkin_layer_pixels(in->effect_ref, 1);
  if (!err) err = extra->cb->checkin_layer_pixels(in->effect_ref, 0);
  return err;
}

PIPL_EXPORT PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in, PF_OutData* out, PF_ParamDef* params[],
                                  PF_LayerDef* output, void* extra) {
  switch (cmd) {
    case PF_Cmd_GLOBAL_SETUP:
      out->my_version = SIMPLE_VERSION;
      out->out_flags = SIMPLE_FLAGS;
      out->out_flags2 = SIMPLE_FLAGS2;
      return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP: return addParams(in, out);
    case PF_Cmd_RENDER: return render(in, params, output);
    case PF_Cmd_SMART_PRE_RENDER: return smartPreRender(in, (PF_PreRenderExtra*)extra);
    case PF_Cmd_SMART_RENDER: return smartRender(in, (PF_SmartRenderExtra*)extra);
    default: return PF_Err_NONE;
  }
}
