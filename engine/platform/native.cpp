/*
 * Notes and opens addresses, and ends the process without unwinding it.
 */
#include "engine/platform/native.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/core/log.hpp"

namespace engine {

void Native::openURL(const std::string& url) {
  openedURLs_.push_back(url);
  logInfo("open URL: " + url);
  if (!headless_ && SDL_OpenURL(url.c_str()) != 0) logError("\"" + url + "\" could not be opened: " + SDL_GetError());
}

void Native::exitNow(int code) {
  // _Exit runs no destructors or atexit handlers, so buffered output is written out first.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace engine
