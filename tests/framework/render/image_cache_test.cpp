/*
 * Checks the image cache against real files written to a temporary folder. get reads a PNG or JPEG
 * by its exact path into ARGB words and returns the same Image for the same name until forget
 * drops that one name. When loading fails, it throws an engine exception that names the file or
 * the extension. failureOf turns such a throw into its message text, and greyJpeg builds an
 * in-memory JPEG of flat grey to feed to the cache.
 */
#include "framework/render/image_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/image/bitmap.h"
#include "engine/image/bitmap_codec.h"
#include "engine/core/exception.h"
#include "engine/files/memory_stream.h"
#include "tests/png_writer.h"
#include "tests/temp_folder.h"

namespace {

// The message of the engine exception that loading the name throws.
std::string failureOf(ImageCache& cache, const std::string& name) {
    // Any exception that is not a zentac::Exception passes through to the test, and a load that
    // succeeds gives the fixed text "no exception".
    try {
        cache.get(name);
    } catch (const zentac::Exception& e) {
        return e.Message().Data();
    }
    return "no exception";
}

std::vector<uint8_t> greyJpeg() {
    zentac::Bitmap grey(4, 4, zentac::ArgbFormat());
    // Fills all 16 words of the 4 x 4 bitmap with opaque mid grey, one uint32_t per ARGB pixel.
    std::fill_n(reinterpret_cast<uint32_t*>(grey.Image()), 16, 0xFF808080u);
    zentac::MemoryStream stream(nullptr, 0);
    // Encodes at quality 1.0; the stream starts empty, and its Data and Size then give what the
    // codec wrote.
    zentac::FindBitmapCodec(zentac::BitmapCodecs(), "jpg")->encode(stream, grey, 1.0f);
    return {stream.Data(), stream.Data() + stream.Size()};
}

}  // namespace

TEST(ImageCache, LoadsEachExactNameOnceAsArgb) {
    TempFolder folder;
    std::string lower = folder.write("bg.png", writeRgbPng(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}));
    std::string upper = folder.write("BG.png", writeRgbPng(1, 1, {0xABCDEF}));
    TestPng translucent;
    translucent.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // One RGBA pixel with alpha 0x40: the expected word 0x40102030 shows that the cache moves
    // alpha to the top byte and keeps the colour bytes as stored, despite the gamma setting.
    translucent.pixels = {0x10, 0x20, 0x30, 0x40};
    translucent.gamma = 0.5;
    std::string alpha = folder.write("alpha.png", writePng(translucent));
    std::string photo = folder.write("photo.jpg", greyJpeg());

    ImageCache cache;
    Image* image = cache.get(lower);
    ASSERT_EQ(image->getWidth(), 2);
    ASSERT_EQ(image->getHeight(), 2);
    const uint32_t* pixels = image->getPixels();
    EXPECT_EQ(pixels[0], 0xFFFF0000u) << "opaque red, top left first";
    EXPECT_EQ(pixels[1], 0xFF00FF00u);
    EXPECT_EQ(pixels[2], 0xFF0000FFu);
    EXPECT_EQ(pixels[3], 0xFF123456u);
    EXPECT_EQ(cache.get(lower), image);

    Image* other = cache.get(upper);
    EXPECT_NE(other, image) << "letter case makes another name";
    EXPECT_EQ(other->getPixels()[0], 0xFFABCDEFu);
    EXPECT_EQ(cache.get(alpha)->getPixels()[0], 0x40102030u);
    // Index 5 is row 1, column 1 of the 4 x 4 image; JPEG is lossy, so the channel may be within 2
    // of 0x80.
    uint32_t grey = cache.get(photo)->getPixels()[5];
    EXPECT_EQ(grey >> 24, 0xFFu) << "JPEG pixels are opaque";
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 0x80, 2);

    folder.write("bg.png", writeRgbPng(1, 1, {0x654321}));
    EXPECT_EQ(cache.get(lower)->getPixels()[0], 0xFFFF0000u) << "kept, not read again";
    cache.forget(lower);
    // Forgetting a name the cache never loaded is accepted without error.
    cache.forget(folder / "never-loaded.png");
    EXPECT_EQ(cache.get(lower)->getPixels()[0], 0xFF654321u) << "a forgotten image is read again";
    EXPECT_EQ(cache.get(upper), other) << "only the name forgotten goes";

    EXPECT_EQ(&ImageCache::instance(), &ImageCache::instance());
}

TEST(ImageCache, FailuresNameTheFileAndKeepNothing) {
    TempFolder folder;
    ImageCache cache;
    std::string missing = folder / "data/missing.png";
    EXPECT_EQ(failureOf(cache, missing), "Cannot find image file: " + missing);

    std::vector<uint8_t> good = writeRgbPng(1, 1, {0x00FF00});
    // Dropping the last 30 bytes cuts the PNG short, so decoding fails; the message only has to
    // contain the path.
    std::string broken = folder.write("broken.png", std::vector<uint8_t>(good.begin(), good.end() - 30));
    EXPECT_NE(failureOf(cache, broken).find(broken), std::string::npos) << failureOf(cache, broken);

    // Valid PNG bytes under a .tiff name fail on the extension alone, so the codec is chosen by
    // name, not by content.
    std::string tiff = folder.write("picture.tiff", good);
    EXPECT_EQ(failureOf(cache, tiff), "Cannot find codec for extension: tiff");

    folder.write("broken.png", good);
    EXPECT_EQ(cache.get(broken)->getPixels()[0], 0xFF00FF00u) << "a failed load leaves no entry behind";
}
