// A basic suite for tests: offers the suites it is given and counts acquisitions and
// releases per name and version.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "PF_Suites.h"

class FakeBasicSuite {
 public:
  FakeBasicSuite() {
    basic.suite.AcquireSuite = &acquireSuite;
    basic.suite.ReleaseSuite = &releaseSuite;
    basic.owner = this;
  }
  FakeBasicSuite(const FakeBasicSuite&) = delete;
  FakeBasicSuite& operator=(const FakeBasicSuite&) = delete;

  // Offers `suite` under (name, version); a null suite is "acquired" with no pointer.
  void offer(const char* name, A_long version, const void* suite) {
    offered[{name, version}] = suite;
  }
  // Makes every acquisition of (name, version) fail with kSPSuiteNotFoundError.
  void withhold(const char* name, A_long version) { offered.erase({name, version}); }

  int acquired(const char* name, A_long version) const { return count(acquires, name, version); }
  int released(const char* name, A_long version) const { return count(releases, name, version); }
  int totalAcquired() const { return total(acquires); }
  int totalReleased() const { return total(releases); }

  const SPBasicSuite* get() const { return &basic.suite; }

 private:
  using Key = std::pair<std::string, A_long>;

  // The suite handed to the effect, and the fake it belongs to; the suite comes first, so its
  // address is the record's.
  struct Basic {
    SPBasicSuite suite;
    FakeBasicSuite* owner;
  };

  static FakeBasicSuite& self(const SPBasicSuite* s) {
    return *reinterpret_cast<const Basic*>(s)->owner;
  }
  static SPErr acquireSuite(const SPBasicSuite* s, const char* name, A_long version,
                            const void** suite) {
    FakeBasicSuite& fake = self(s);
    auto it = fake.offered.find({name, version});
    if (it == fake.offered.end()) {
      *suite = nullptr;
      return kSPSuiteNotFoundError;
    }
    ++fake.acquires[{name, version}];
    *suite = it->second;
    return kSPNoError;
  }
  static SPErr releaseSuite(const SPBasicSuite* s, const char* name, A_long version) {
    ++self(s).releases[{name, version}];
    return kSPNoError;
  }
  static int count(const std::map<Key, int>& counts, const char* name, A_long version) {
    auto it = counts.find({name, version});
    return it == counts.end() ? 0 : it->second;
  }
  static int total(const std::map<Key, int>& counts) {
    int sum = 0;
    for (const auto& entry : counts) sum += entry.second;
    return sum;
  }

  Basic basic{};
  std::map<Key, const void*> offered;
  std::map<Key, int> acquires;
  std::map<Key, int> releases;
};
