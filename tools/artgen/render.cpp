#include "tools/artgen/render.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/gallery.hpp"

namespace artgen {

void save(const Surface& surface, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

Surface render(const assets::ImageAsset& image, int scale) {
  const auto paint = gallery().find(image.file);
  if (paint == gallery().end()) throw std::runtime_error("no drawing for " + image.file);
  const int w = image.pixelWidth() * scale, h = image.pixelHeight() * scale;
  Surface surface = makeSurface(w, h);
  const Context cr = makeContext(surface);
  // Painted in the units the scenes size it in, onto as many pixels as it is shown at.
  cairo_scale(cr.get(), static_cast<double>(w) / image.width, static_cast<double>(h) / image.height);
  paint->second(cr.get(), image.width, image.height);
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(image.file + ": " + cairo_status_to_string(cairo_status(cr.get())));
  }
  cairo_surface_flush(surface.get());
  return surface;
}

void writeImages(const std::filesystem::path& outDir) {
  struct Job {
    const assets::ImageAsset* image;
    int scale;
  };
  std::vector<Job> jobs;
  for (const assets::ImageAsset& image : assets::images()) {
    for (int scale : {1, 2}) jobs.push_back({&image, scale});
  }
  // The largest first, so no big sheet is left running alone at the end.
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
    return a.image->pixelWidth() * a.image->pixelHeight() * a.scale > b.image->pixelWidth() * b.image->pixelHeight() * b.scale;
  });

  std::atomic<std::size_t> next{0};
  std::mutex failuresLock;
  std::vector<std::string> failures;
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const Job& job = jobs[i];
      const std::string file = job.scale == 1 ? job.image->file : assets::doubleResolutionName(job.image->file);
      try {
        save(render(*job.image, job.scale), outDir / file);
      } catch (const std::exception& e) {
        const std::lock_guard lock(failuresLock);
        failures.emplace_back(e.what());
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
  }
  if (!failures.empty()) {
    std::string message = "could not draw:";
    for (const std::string& f : failures) message += "\n  " + f;
    throw std::runtime_error(message);
  }
}

}  // namespace artgen
