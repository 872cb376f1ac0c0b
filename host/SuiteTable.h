// The basic suite of one host and the suites it hands out by name and version.
#pragma once

#include <atomic>

#include "HostOptions.h"
#include "PF_Suites.h"

namespace pfhost {

// Offers "PF World Suite" 1 and 2, "PF World Transform Suite" 1, "PF Fill Matte Suite" 1,
// "PF Handle Suite" 1, "PF Param Utils Suite" 1 and "PF Render Threads Suite" 1, less those
// the options withhold (and world suite 2 when only version 1 is offered). The basic suite's
// calls receive the suite itself, which sits first in this object, so they find these
// options again.
class SuiteTable {
 public:
  explicit SuiteTable(const HostOptions& options);
  SuiteTable(const SuiteTable&) = delete;
  SuiteTable& operator=(const SuiteTable&) = delete;

  const SPBasicSuite* basicSuite() const noexcept { return &basic; }
  // Acquisitions not yet released, for checks that an effect releases what it acquires.
  long outstanding() const noexcept { return held.load(); }

  // The suite of that name and version, or null when this host does not offer it.
  const void* find(const char* name, A_long version) const;

 private:
  static SPErr acquire(const SPBasicSuite* self, const char* name, A_long version,
                       const void** suite);
  static SPErr release(const SPBasicSuite* self, const char* name, A_long version);

  SPBasicSuite basic;  // first: the suite pointer is this object's address
  const HostOptions* options;
  mutable std::atomic<long> held{0};
};

}  // namespace pfhost
