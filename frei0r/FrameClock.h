// Frame numbers from the times frei0r hosts hand over.
#pragma once

namespace f0r {

// frei0r asks for seconds; ffmpeg's filter hands over milliseconds.
enum class TimeUnit { Seconds, Milliseconds };

// The unit of the host whose code made the call returning to `returnAddress`: milliseconds
// when it is ffmpeg's filter library (libavfilter), seconds for every other host.
TimeUnit timeUnitOfCaller(const void* returnAddress);

// One per frei0r instance. A usable time gives frame time x rate, to the nearest frame. Some
// hosts hand over no usable time (Debian's ffmpeg 5.1 passes the same huge negative number at
// every frame): then the frames are counted, the first update being frame 0.
class FrameClock {
 public:
  static constexpr double kMaxFrame = 1 << 30;

  int frameAt(double time, TimeUnit unit, double rate);

 private:
  long updates = 0;
};

}  // namespace f0r
