#pragma once
#include <cstdio>
#include <string>

namespace engine {

// What the libraries under SDL (Wayland, ALSA, PulseAudio) print on the standard error while the window and
// the sound device open, kept aside from the console: it is for the debug log only.
class StderrCapture {
public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Gives the standard error back and returns what was written to it meanwhile.
  std::string finish();

private:
  std::FILE* kept_ = nullptr;  // where it went meanwhile
  int saved_ = -1;              // the standard error itself
};

}  // namespace engine
