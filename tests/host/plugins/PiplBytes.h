/* Byte-level builders for the property lists of the test plug-ins. */
#ifndef PFHOST_TESTS_PIPLBYTES_H
#define PFHOST_TESTS_PIPLBYTES_H

#include "PF_EffectAPI.h"

#define PIPL_U16(v) (unsigned char)((v)&0xff), (unsigned char)(((v) >> 8) & 0xff)
#define PIPL_U32(v)                                              \
  (unsigned char)((v)&0xff), (unsigned char)(((v) >> 8) & 0xff), \
      (unsigned char)(((v) >> 16) & 0xff), (unsigned char)(((unsigned long)(v) >> 24) & 0xff)
/* Four-character codes are stored byte-reversed. */
#define PIPL_CODE(a, b, c, d) d, c, b, a
#define PIPL_HEADER(count) PIPL_U16(1), PIPL_U32(0), PIPL_U32(count)
#define PIPL_RECORD(a, b, c, d, length) \
  PIPL_CODE('8', 'B', 'I', 'M'), PIPL_CODE(a, b, c, d), PIPL_U32(0), PIPL_U32(length)

#define PIPL_SECTION __attribute__((section(PF_PIPL_SECTION_NAME), used))
#define PIPL_EXPORT __attribute__((visibility("default")))

#endif
