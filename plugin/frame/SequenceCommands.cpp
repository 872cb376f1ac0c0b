// SequenceCommands: the four sequence commands over the host's handles.
#include "frame/SequenceCommands.h"

#include <array>
#include <cstring>
#include <vector>

#include "frame/BaseFilter.h"
#include "params/SequenceData.h"

namespace dotscreen::frame {

namespace {

constexpr std::size_t kLiveSize = sizeof(params::SequenceData);

// Holds a handle locked for the rest of the scope.
class HandleLock {
 public:
  HandleLock(const PF_UtilCallbacks& utilities, PF_Handle handle)
      : utils(utilities), h(handle), data(handle ? utils.host_lock_handle(handle) : nullptr) {}
  ~HandleLock() {
    if (data) utils.host_unlock_handle(h);
  }
  HandleLock(const HandleLock&) = delete;
  HandleLock& operator=(const HandleLock&) = delete;

  void* get() const { return data; }

 private:
  const PF_UtilCallbacks& utils;
  PF_Handle h;
  void* data;
};

// Present, lockable, at least the flat size and starting with the magic.
bool isUsableFlat(const PF_UtilCallbacks& utils, PF_Handle flat) {
  if (!flat) return false;
  HandleLock lock(utils, flat);
  if (!lock.get()) return false;
  if (utils.host_get_handle_size(flat) < params::SequenceData::kFlatSize) return false;
  return params::SequenceData::startsWithMagic(static_cast<const std::uint8_t*>(lock.get()));
}

// Steps of a resetup from a usable flat handle: the flat handle stays locked while a fresh
// live record is made and then overwritten with the restored one.
PF_Err restoreFromFlat(BaseFilter& filter, PF_InData* in, PF_OutData* out) {
  const PF_UtilCallbacks& utils = *in->utils;
  PF_Handle flat = in->sequence_data;
  HandleLock flatLock(utils, flat);
  if (!flatLock.get()) return PF_Err_INTERNAL_STRUCT_DAMAGED;
  if (PF_Err err = filter.sequenceSetup(in, out); err != PF_Err_NONE) return err;
  HandleLock liveLock(utils, out->sequence_data);
  // A setup overridden to make no record of ours leaves nothing to restore into.
  if (!liveLock.get() || utils.host_get_handle_size(out->sequence_data) < kLiveSize)
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  const auto* source = static_cast<const std::uint8_t*>(flatLock.get());
  const std::vector<std::uint8_t> buffer(source, source + utils.host_get_handle_size(flat));
  params::SequenceData record;
  // A failed restore leaves a fresh record, which is all the instance needs.
  record.restore(buffer.data(), buffer.size());
  std::memcpy(liveLock.get(), &record, kLiveSize);
  return PF_Err_NONE;
}

}  // namespace

namespace SequenceCommands {

PF_Err setup(PF_InData* in, PF_OutData* out) {
  const PF_UtilCallbacks& utils = *in->utils;
  PF_Handle handle = utils.host_new_handle(kLiveSize);
  if (!handle) return PF_Err_OUT_OF_MEMORY;
  void* data = utils.host_lock_handle(handle);
  if (!data) {
    utils.host_dispose_handle(handle);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  const params::SequenceData record = params::SequenceData::fresh();
  std::memcpy(data, &record, kLiveSize);
  out->sequence_data = handle;
  utils.host_unlock_handle(handle);
  return PF_Err_NONE;
}

PF_Err setdown(PF_InData* in, PF_OutData*) {
  if (in->sequence_data) in->utils->host_dispose_handle(in->sequence_data);
  return PF_Err_NONE;
}

PF_Err flatten(PF_InData* in, PF_OutData* out) {
  const PF_UtilCallbacks& utils = *in->utils;
  PF_Handle live = out->sequence_data;
  std::array<std::uint8_t, params::SequenceData::kFlatSize> bytes;
  {
    HandleLock lock(utils, live);
    // Anything shorter than a live record is not one of ours to read.
    if (!lock.get() || utils.host_get_handle_size(live) < kLiveSize)
      return PF_Err_INTERNAL_STRUCT_DAMAGED;
    params::SequenceData record;
    std::memcpy(&record, lock.get(), kLiveSize);
    bytes = record.flatten();
  }

  PF_Handle flat = utils.host_new_handle(bytes.size());
  if (!flat) return PF_Err_OUT_OF_MEMORY;
  void* data = utils.host_lock_handle(flat);
  if (!data) {
    utils.host_dispose_handle(flat);
    return PF_Err_INTERNAL_STRUCT_DAMAGED;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  out->sequence_data = flat;
  utils.host_unlock_handle(flat);
  // The host now holds the flat handle only; the live one would otherwise leak.
  utils.host_dispose_handle(live);
  return PF_Err_NONE;
}

PF_Err resetup(BaseFilter& filter, PF_InData* in, PF_OutData* out) {
  PF_Handle flat = in->sequence_data;
  const PF_Err err = isUsableFlat(*in->utils, flat) ? restoreFromFlat(filter, in, out)
                                                    : filter.sequenceResetupFresh(in, out);
  // The new live handle replaced the flat one, which is ours to let go of.
  if (err == PF_Err_NONE && flat && out->sequence_data != flat)
    in->utils->host_dispose_handle(flat);
  return err;
}

}  // namespace SequenceCommands

}  // namespace dotscreen::frame
