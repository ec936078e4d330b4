#include "engine/platform/internal/stderr_capture.hpp"

#include <unistd.h>

namespace engine {

StderrCapture::StderrCapture() {
  kept_ = std::tmpfile();
  if (!kept_) return;
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  if (saved_ < 0 || dup2(fileno(kept_), STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
    std::fclose(kept_);
    kept_ = nullptr;
  }
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
  if (!kept_) return {};
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  std::rewind(kept_);
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, kept_)) > 0;) text.append(chunk, n);
  std::fclose(kept_);
  kept_ = nullptr;
  return text;
}

}  // namespace engine
