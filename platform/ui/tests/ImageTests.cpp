#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/base/Paths.h"
#include "platform/base/testing/TestEnvironment.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/tests/PixelTesting.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageTable.h"

namespace {

using gfx::testing::colorNear;
using ui::Color;
using ui::ImageRenderingMode;
using ui::Rect;

// Points the resources at a fresh folder of the test's own (useTestResources returns its images/ subfolder)
// and back at the real ones afterwards.
class Image : public ::testing::Test {
protected:
    std::filesystem::path useTestResources()
    {
        auto resources = base::testing::testHome() / "resources";
        std::filesystem::create_directories(resources / "images");
        base::Paths::setEnvironment("TALLIBO_RESOURCES", resources);
        return resources / "images";
    }
    void TearDown() override { base::Paths::setEnvironment("TALLIBO_RESOURCES", ""); }
};

void writeSolidPng(const std::filesystem::path& file, int width, int height, Color color)
{
    gfx::Bitmap bitmap(width, height);
    bitmap.fill(color);
    ASSERT_TRUE(bitmap.writePNG(file).isOk());
}

bool anyPixelNear(const gfx::Bitmap& bitmap, Color color)
{
    for (int y = 0; y < bitmap.pixelHeight(); ++y)
        for (int x = 0; x < bitmap.pixelWidth(); ++x)
            if (colorNear(bitmap.pixel(x, y), color, 0.02))
                return true;
    return false;
}

TEST_F(Image, PngsComeFromResourcesSharpestFirst)
{
    auto images = useTestResources();
    writeSolidPng(images / "pngTestIcon.png", 10, 10, Color::red());
    writeSolidPng(images / "pngTestIcon@2x.png", 20, 20, Color::green());
    writeSolidPng(images / "pngTestPlain.png", 7, 3, Color::blue());

    auto icon = ui::Image::named("pngTestIcon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (ui::Size { 10, 10 }));
    EXPECT_EQ(ui::Image::named("pngTestIcon"), icon) << "with or without .png, one cached image";
    EXPECT_FALSE(icon->isGlyph());

    auto plain = ui::Image::named("pngTestPlain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1);
    EXPECT_EQ(plain->size(), (ui::Size { 7, 3 }));

    EXPECT_FALSE(ui::Image::named("pngTestMissing"));
    // Names never reach outside the images folder.
    writeSolidPng(images.parent_path() / "outside.png", 2, 2, Color::red());
    EXPECT_FALSE(ui::Image::named("../outside"));
}

TEST_F(Image, GlyphImagesDrawTintedOrInTheirOwnColour)
{
    useTestResources(); // no PNGs: the icon-font table answers
    auto check = ui::Image::named("tick_white.png");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isGlyph());
    EXPECT_EQ(check->size(), (ui::Size { 24, 24 }));
    EXPECT_EQ(check->renderingMode(), ImageRenderingMode::Automatic);

    auto templated = check->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(templated->renderingMode(), ImageRenderingMode::AlwaysTemplate);
    EXPECT_EQ(templated->size(), check->size());
    EXPECT_EQ(check->renderingMode(), ImageRenderingMode::Automatic) << "the original is unchanged";

    gfx::Bitmap tinted(48, 48);
    gfx::Bitmap original(48, 48);
    {
        gfx::Context context(tinted);
        templated->draw(context, Rect(0, 0, 48, 48), Color::fromRGBA8(0xe5, 0x5b, 0x17));
    }
    {
        gfx::Context context(original);
        check->draw(context, Rect(0, 0, 48, 48), std::nullopt);
    }
    EXPECT_TRUE(anyPixelNear(tinted, Color::fromRGBA8(0xe5, 0x5b, 0x17)));
    EXPECT_TRUE(anyPixelNear(original, Color::white())) << "tick_white has its own colour";
    EXPECT_TRUE(colorNear(tinted.pixel(0, 0), Color::clear())) << "only the glyph's shape is painted";

    // The glyph sits centred in the rect: its ink is balanced around the middle.
    int inkLeft = 48, inkRight = -1, inkTop = 48, inkBottom = -1;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (tinted.pixel(x, y).a > 0.5) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    ASSERT_GE(inkRight, 0);
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 24, 3);
    EXPECT_NEAR((inkTop + inkBottom) / 2.0, 24, 4);
}

TEST_F(Image, PngDrawsAsOriginalOrTemplate)
{
    auto images = useTestResources();
    writeSolidPng(images / "pngTestSquare.png", 4, 4, Color::blue());
    auto square = ui::Image::named("pngTestSquare");
    ASSERT_TRUE(square);
    gfx::Bitmap bitmap(20, 10);
    {
        gfx::Context context(bitmap);
        square->draw(context, Rect(0, 0, 10, 10), std::nullopt);
        square->draw(context, Rect(10, 0, 10, 10), Color::green(), 0.5);
    }
    EXPECT_TRUE(colorNear(bitmap.pixel(5, 5), Color::blue()));
    EXPECT_TRUE(colorNear(bitmap.pixel(15, 5), Color::green().withAlpha(0.5)));
}

TEST(ImageTable, EveryGlyphIsInTheIconFont)
{
    // The font package lists its glyphs by name and codepoint; a typo in the table would draw a blank box.
    std::ifstream names("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss");
    ASSERT_TRUE(names) << "the icon font package is installed by scripts/install-deps";
    std::set<char32_t> codepoints;
    std::regex entry(R"re("[a-z0-9_]+":\s*([0-9a-f]{4,5}),)re");
    std::string line;
    while (std::getline(names, line)) {
        std::smatch match;
        if (std::regex_search(line, match, entry))
            codepoints.insert(static_cast<char32_t>(std::stoul(match[1], nullptr, 16)));
    }
    ASSERT_GT(codepoints.size(), 500u);
    std::set<std::string_view> seen;
    for (const ui::GlyphImageEntry& glyph : ui::glyphImageTable()) {
        EXPECT_TRUE(codepoints.count(glyph.codepoint)) << glyph.name;
        EXPECT_TRUE(seen.insert(glyph.name).second) << glyph.name << " is listed twice";
        EXPECT_GT(glyph.pointSize, 0) << glyph.name;
    }
}

TEST_F(Image, EveryTableGlyphDrawsInItsCell)
{
    useTestResources(); // no PNGs shadow the table
    auto table = ui::glyphImageTable();
    constexpr double kCell = 32;
    gfx::Bitmap sheet = gfx::Bitmap::withPointSize({ kCell * 8, kCell * ((table.size() + 7) / 8) }, 2);
    sheet.fill(Color::white());
    {
        gfx::Context context(sheet);
        for (size_t i = 0; i < table.size(); ++i) {
            auto image = ui::Image::named(table[i].name);
            ASSERT_TRUE(image) << table[i].name;
            Rect cell(kCell * (i % 8), kCell * (i / 8), kCell, kCell);
            image->draw(context, cell.insetBy(4, 4), Color::fromRGBA8(0x2e, 0x86, 0xde));
        }
    }
    ASSERT_TRUE(sheet.writePNG(base::testing::snapshotFolder() / "ui-glyph-images.png").isOk());
    for (size_t i = 0; i < table.size(); ++i) {
        Rect cell(kCell * (i % 8), kCell * (i / 8), kCell, kCell);
        int ink = 0;
        for (double y = cell.minY(); y < cell.maxY(); y += 0.5)
            for (double x = cell.minX(); x < cell.maxX(); x += 0.5)
                ink += colorNear(sheet.colorAt({ x, y }), Color::fromRGBA8(0x2e, 0x86, 0xde), 0.05);
        EXPECT_GT(ink, 20) << table[i].name << " draws nothing";
    }
}

} // namespace

namespace {

// The rows and columns of `bitmap` that hold ink, as "left,top right,bottom".
std::string inkBox(const gfx::Bitmap& bitmap)
{
    int left = bitmap.pixelWidth(), right = -1, top = bitmap.pixelHeight(), bottom = -1;
    for (int y = 0; y < bitmap.pixelHeight(); ++y)
        for (int x = 0; x < bitmap.pixelWidth(); ++x)
            if (bitmap.pixel(x, y).a > 0.3) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(right) + ","
        + std::to_string(bottom);
}

// A disclosure arrow of 8 × 14 points used to be the whole 24-point em box squeezed into that frame: a
// smudge a few pixels high, black on dark rows. It is the chevron's own shape now, as tall as the frame,
// in a grey that reads on light and dark rows (or the row's tint).
TEST_F(Image, ShapeGlyphsTakeTheirNaturalSizeAndFillTheirFrame)
{
    useTestResources();
    auto arrow = ui::Image::named("rightArrow.png");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->size().height, 14);
    EXPECT_GT(arrow->size().width, 6);
    EXPECT_LT(arrow->size().width, 10) << "a chevron is narrow";

    gfx::Bitmap frame(16, 28, 2); // the side menu's 8 × 14 points at scale 2
    {
        gfx::Context context(frame);
        arrow->draw(context, Rect(0, 0, 8, 14), std::nullopt);
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(inkBox(frame).c_str(), "%d,%d %d,%d", &left, &top, &right, &bottom), 4);
    EXPECT_GE(bottom - top + 1, 24) << "the shape fills the frame's height: " << inkBox(frame);
    EXPECT_GE(right - left + 1, 12) << inkBox(frame);
    EXPECT_TRUE(anyPixelNear(frame, Color::fromRGBA8(142, 142, 147)));
    EXPECT_FALSE(anyPixelNear(frame, Color::black()));

    gfx::Bitmap tinted(16, 28, 2);
    {
        gfx::Context context(tinted);
        ui::Image::named("rightArrow_mo")->draw(context, Rect(0, 0, 8, 14), Color::fromRGBA8(0xf5, 0xa6, 0x23));
    }
    EXPECT_TRUE(anyPixelNear(tinted, Color::fromRGBA8(0xf5, 0xa6, 0x23)));
    EXPECT_EQ(inkBox(tinted), inkBox(frame));
}

} // namespace
