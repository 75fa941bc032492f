/*
 * Keeps decoded images by name in a map that owns them. get looks the name up and, on a miss,
 * opens the file through the FileSystem and decodes it with Bitmap.
 */
#include "framework/render/image_cache.h"

#include "engine/image/bitmap.h"
#include "engine/core/exception.h"
#include "engine/streams/stream.h"
#include "framework/files/file_system.h"

ImageCache& ImageCache::instance() {
    static ImageCache* cache = new ImageCache;
    return *cache;
}

void ImageCache::resetToStart() { images_.clear(); }

Image* ImageCache::get(const std::string& name) {
    auto found = images_.find(name);
    return found != images_.end() ? found->second.get() : load(name);
}

void ImageCache::forget(const std::string& name) { images_.erase(name); }

Image* ImageCache::load(const std::string& name) {
    std::unique_ptr<zentac::Stream> stream(FileSystem::instance().open(name));
    if (!stream) ZENTAC_THROW(zentac::String("Cannot find image file: ") + name.c_str());
    zentac::Bitmap bitmap;
    // Should decoding throw, nothing has been put in the map yet.
    bitmap.LoadAndConvert(*stream, name.c_str(), zentac::ArgbFormat());
    // ARGB rows follow each other without padding: the block is the pixels.
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap.Image());
    // The Image keeps its own copy of the pixels, so it stays valid after the local bitmap is
    // destroyed when load returns.
    auto image = std::make_unique<Image>(pixels, bitmap.Width(), bitmap.Height(), true);
    return images_.emplace(name, std::move(image)).first->second.get();
}
