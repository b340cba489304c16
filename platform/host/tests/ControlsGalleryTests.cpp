// Renders every control of the toolkit's second part in its states, one picture per control, for
// a person to look at: build/<folder>/test-snapshots (see base::testing::snapshotFolder()). Each
// picture is read back and checked where a control's state shows: its fill, its tint, the colour
// of its text.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Calendar.h"
#include "platform/gfx/Bitmap.h"
#include "platform/host/Driver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"

namespace {

using ui::ActivityIndicatorView;
using ui::ActivityIndicatorViewStyle;
using ui::BarButtonItem;
using ui::BarButtonItemStyle;
using ui::Button;
using ui::ButtonType;
using ui::Color;
using ui::ContentMode;
using ui::ControlState;
using ui::DatePicker;
using ui::DatePickerMode;
using ui::Font;
using ui::Image;
using ui::ImageRenderingMode;
using ui::ImageView;
using ui::Label;
using ui::PageControl;
using ui::PickerView;
using ui::PickerViewDataSource;
using ui::PickerViewDelegate;
using ui::Rect;
using ui::SearchBar;
using ui::SegmentedControl;
using ui::Size;
using ui::Switch;
using ui::TextAlignment;
using ui::TextBorderStyle;
using ui::TextField;
using ui::TextFieldViewMode;
using ui::Toolbar;
using ui::UserInterfaceStyle;
using ui::View;
using ui::WebView;

std::shared_ptr<Image> swatch(Size size, Color color)
{
    auto bitmap = std::make_shared<gfx::Bitmap>(gfx::Bitmap::withPointSize(size, 2));
    bitmap->fill(color);
    return Image::fromBitmap(bitmap);
}

// A white page with views stacked from the top, 12 points apart.
struct Page {
    std::shared_ptr<View> root = std::make_shared<View>();
    double y = 12;

    Page() { root->setBackgroundColor(Color::fromRGBA8(242, 242, 247)); }
    template <typename V> std::shared_ptr<V> add(std::shared_ptr<V> view, double x = 16)
    {
        Rect frame = view->frame();
        view->setFrame(Rect(x, y, frame.width(), frame.height()));
        root->addSubview(view);
        y += frame.height() + 12;
        return view;
    }
};

std::shared_ptr<Label> caption(const std::string& text)
{
    auto label = std::make_shared<Label>(Rect(0, 0, 340, 18));
    label->setText(text);
    label->setFont(Font::systemFontOfSize(12));
    label->setTextColor(Color::gray());
    return label;
}

class Reminders : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(PickerView&, int) override { return 6; }
    std::optional<std::string> pickerViewTitleForRow(PickerView&, int row, int) override
    {
        static const char* texts[] = { "None", "5 minutes before", "10 minutes before", "15 minutes before",
            "30 minutes before", "1 hour before" };
        return texts[row];
    }
};

void snap(host::Driver& driver, const char* name)
{
    std::filesystem::path written;
    ASSERT_TRUE(driver.snapshot(name, &written).ok()) << name;
    auto png = gfx::Bitmap::loadPNG(written);
    ASSERT_TRUE(png) << written;
    EXPECT_GT(png->pixelWidth(), 0);
}

// Writes the picture and reads it back, in points at the driver's scale.
std::optional<gfx::Bitmap> snapAndRead(host::Driver& driver, const char* name)
{
    std::filesystem::path written;
    if (!driver.snapshot(name, &written).ok())
        return std::nullopt;
    return gfx::Bitmap::loadPNG(written, driver.scale());
}

bool near(Color a, Color b, double tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

double luminance(Color c)
{
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

// The pixels of the picture inside an area of the window (the content fills the window).
template <typename Visit> void eachPixel(const gfx::Bitmap& picture, const Rect& area, Visit visit)
{
    const double scale = picture.scale();
    const int x0 = std::max(0, int(std::ceil(area.minX() * scale)));
    const int y0 = std::max(0, int(std::ceil(area.minY() * scale)));
    const int x1 = std::min(picture.pixelWidth(), int(std::floor(area.maxX() * scale)));
    const int y1 = std::min(picture.pixelHeight(), int(std::floor(area.maxY() * scale)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            visit(picture.pixel(x, y));
}

// A view's area in the window, or a band of it (from `top` down, `height` high, in its bounds).
Rect areaOf(const View& view)
{
    return view.convertRect(view.bounds(), nullptr);
}
Rect bandOf(const View& view, double top, double height)
{
    return view.convertRect(Rect(0, top, view.bounds().width(), height), nullptr);
}

template <typename Visit> void eachPixel(const gfx::Bitmap& picture, const View& view, Visit visit)
{
    eachPixel(picture, areaOf(view), visit);
}

// The share of an area's pixels within `tolerance` of `colour` (per channel, 0...1).
double shareOf(const gfx::Bitmap& picture, const Rect& area, Color colour, double tolerance = 0.06)
{
    long total = 0;
    long matching = 0;
    eachPixel(picture, area, [&](Color pixel) {
        ++total;
        matching += near(pixel, colour, tolerance) ? 1 : 0;
    });
    return total ? double(matching) / double(total) : 0;
}

double shareOf(const gfx::Bitmap& picture, const View& view, Color colour, double tolerance = 0.06)
{
    return shareOf(picture, areaOf(view), colour, tolerance);
}

// The darkest luminance inside an area.
double darkest(const gfx::Bitmap& picture, const Rect& area)
{
    double low = 1;
    eachPixel(picture, area, [&](Color pixel) { low = std::min(low, luminance(pixel)); });
    return low;
}
double darkest(const gfx::Bitmap& picture, const View& view)
{
    return darkest(picture, areaOf(view));
}

} // namespace

TEST(ControlsGallery, LabelsAndButtons)
{
    host::Driver driver;
    Page page;
    page.add(caption("Labels: plain, highlighted, disabled, shrunk, wrapped, attributed"));
    auto plain = std::make_shared<Label>(Rect(0, 0, 340, 24));
    plain->setText("Groceries");
    plain->setFont(Font::named("Avenir-Medium", 18));
    page.add(plain);
    auto highlighted = std::make_shared<Label>(Rect(0, 0, 340, 24));
    highlighted->setText("Highlighted row text");
    highlighted->setHighlightedTextColor(Color::systemOrange());
    highlighted->setHighlighted(true);
    page.add(highlighted);
    auto disabled = std::make_shared<Label>(Rect(0, 0, 340, 24));
    disabled->setText("Disabled");
    disabled->setEnabled(false);
    page.add(disabled);
    auto shrunk = std::make_shared<Label>(Rect(0, 0, 150, 40));
    shrunk->setText("$1,234,567,890.12");
    shrunk->setFont(Font::named("Avenir-Heavy", 34));
    shrunk->setAdjustsFontSizeToFitWidth(true);
    shrunk->setMinimumScaleFactor(0.3);
    shrunk->setBackgroundColor(Color::white());
    page.add(shrunk);
    auto wrapped = std::make_shared<Label>(Rect(0, 0, 200, 60));
    wrapped->setText("A comment long enough to wrap over two lines and be cut at the end of the second");
    wrapped->setNumberOfLines(2);
    wrapped->setBackgroundColor(Color::white());
    page.add(wrapped);
    auto attributed = std::make_shared<Label>(Rect(0, 0, 340, 30));
    attributed->setAttributedText(
        { { "Spent ", std::nullopt, std::nullopt }, { "$42.10", Font::boldSystemFontOfSize(22), Color::red() },
            { " today", Font::systemFontOfSize(13), Color::gray() } });
    page.add(attributed);

    page.add(caption("Buttons: system, disabled, custom with background, image and title, selected"));
    auto system = Button::buttonWithType(ButtonType::System);
    system->setTitle("Forever");
    system->setFrame(Rect(0, 0, 120, 36));
    page.add(system);
    auto off = Button::buttonWithType(ButtonType::System);
    off->setTitle("Save");
    off->setEnabled(false);
    off->setFrame(Rect(0, 0, 120, 36));
    page.add(off);
    auto custom = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 160, 44));
    custom->setTitle("Done");
    custom->setTitleColor(Color::white());
    custom->setBackgroundImage(swatch({ 1, 1 }, Color::fromRGBA8(0, 122, 255)));
    custom->setBackgroundImage(swatch({ 1, 1 }, Color::fromRGBA8(0, 80, 180)), ControlState::Highlighted);
    custom->layer().setCornerRadius(10);
    custom->setClipsToBounds(true);
    page.add(custom);
    auto pressed = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 160, 44));
    pressed->setTitle("Done (pressed)");
    pressed->setBackgroundImage(swatch({ 1, 1 }, Color::fromRGBA8(0, 122, 255)));
    pressed->setBackgroundImage(swatch({ 1, 1 }, Color::fromRGBA8(0, 80, 180)), ControlState::Highlighted);
    pressed->setHighlighted(true);
    page.add(pressed);
    auto both = Button::buttonWithType(ButtonType::System);
    both->setImage(Image::named("ie_date"));
    both->setTitle("Select Date");
    both->setTitleEdgeInsets({ 0, 8, 0, -8 });
    both->setFrame(Rect(0, 0, 200, 40));
    both->setBackgroundColor(Color::white());
    page.add(both);
    auto selected = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 200, 40));
    selected->setTitle("Not chosen");
    selected->setTitle("Chosen", ControlState::Selected);
    selected->setTitleColor(Color::darkGray());
    selected->setTitleColor(Color::systemOrange(), ControlState::Selected);
    selected->setImage(Image::named("tick_icon"), ControlState::Selected);
    selected->setSelected(true);
    selected->setBackgroundColor(Color::white());
    page.add(selected);
    auto imageView = std::make_shared<ImageView>(Rect(0, 0, 48, 48));
    imageView->setImage(Image::named("ie_category")->imageWithRenderingMode(ImageRenderingMode::AlwaysTemplate));
    imageView->setTintColor(Color::systemOrange());
    imageView->setContentMode(ContentMode::Center);
    imageView->setBackgroundColor(Color::white());
    page.add(imageView);
    driver.showInWindow(page.root);
    auto picture = snapAndRead(driver, "gallery_labels_buttons.png");
    ASSERT_TRUE(picture);

    const Color blue = Color::fromRGBA8(0, 122, 255);
    const Color pressedBlue = Color::fromRGBA8(0, 80, 180);
    const Color orange = Color::systemOrange();
    // Label texts: black, the highlighted colour while highlighted, grey when disabled; the
    // attributed run in its own colour.
    EXPECT_LT(darkest(*picture, *plain), 0.1);
    EXPECT_EQ(shareOf(*picture, *plain, orange), 0);
    EXPECT_GT(shareOf(*picture, *highlighted, orange), 0.02);
    EXPECT_GT(darkest(*picture, *highlighted), 0.3) << "the highlighted text is drawn in its highlight colour only";
    EXPECT_GT(darkest(*picture, *disabled), 0.5) << "disabled text is greyed";
    EXPECT_GT(shareOf(*picture, *attributed, Color::red(), 0.1), 0.02);
    // Buttons: the background image of the state, normal or highlighted.
    EXPECT_GT(shareOf(*picture, *custom, blue), 0.7);
    EXPECT_GT(shareOf(*picture, *pressed, pressedBlue), 0.7);
    EXPECT_LT(shareOf(*picture, *pressed, blue), 0.01);
    // The selected button shows its selected title colour; the template image takes the tint.
    EXPECT_GT(shareOf(*picture, *selected, orange, 0.1), 0.01);
    // The image view sits below the window's bottom edge: drawn on its own.
    const auto tinted = driver.renderView(*imageView);
    long tintedPixels = 0;
    for (int y = 0; y < tinted.pixelHeight(); ++y)
        for (int x = 0; x < tinted.pixelWidth(); ++x)
            tintedPixels += near(tinted.pixel(x, y), orange, 0.1) ? 1 : 0;
    EXPECT_GT(tintedPixels, tinted.pixelWidth() * tinted.pixelHeight() / 20);
    EXPECT_GT(darkest(*picture, *off), 0.5) << "a disabled button's title is greyed";
    EXPECT_GT(shareOf(*picture, *system, blue, 0.1), 0.01);
}

TEST(ControlsGallery, SwitchesSegmentsPagesSpinnerToolbar)
{
    host::Driver driver;
    Page page;
    page.add(caption("Switches: off, on, custom tint, disabled"));
    double x = 16;
    std::vector<std::shared_ptr<Switch>> toggles;
    for (int i = 0; i < 4; ++i) {
        auto toggle = std::make_shared<Switch>(Rect(x, page.y, 0, 0));
        toggles.push_back(toggle);
        toggle->setOn(i > 0);
        if (i == 2)
            toggle->setOnTintColor(Color::systemOrange());
        if (i == 3)
            toggle->setEnabled(false);
        page.root->addSubview(toggle);
        x += 70;
    }
    page.y += 43;
    page.add(caption("Segmented controls: titles, selected tint, momentary images, disabled segment"));
    auto periods = SegmentedControl::withTitles({ "Day", "Week", "Month", "Year" });
    periods->setFrame(Rect(0, 0, 340, 30));
    periods->setSelectedSegmentIndex(2);
    page.add(periods);
    auto sign = SegmentedControl::withTitles({ "+", "-" });
    sign->setFrame(Rect(0, 0, 90, 30));
    sign->setTintColor(Color::systemOrange());
    sign->setSelectedSegmentIndex(0);
    page.add(sign);
    auto steps = std::make_shared<SegmentedControl>(
        std::vector<SegmentedControl::Item> { { {}, Image::named("back") }, { {}, Image::named("rightArrow") } });
    steps->setFrame(Rect(0, 0, 90, 30));
    steps->setMomentary(true);
    page.add(steps);
    auto partly = SegmentedControl::withTitles({ "Week", "Month", "Year", "Custom" });
    partly->setFrame(Rect(0, 0, 340, 30));
    partly->setEnabled(false, 3);
    partly->setSelectedSegmentIndex(0);
    partly->setTitleTextAttributes({ Color::darkGray(), Font::named("Avenir-Medium", 14) }, ControlState::Normal);
    page.add(partly);

    page.add(caption("Page control on dark, spinners"));
    auto dots = std::make_shared<PageControl>(Rect(0, 0, 200, 37));
    dots->setNumberOfPages(5);
    dots->setCurrentPage(1);
    dots->setBackgroundColor(Color::darkGray());
    page.add(dots);
    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::Large);
    spinner->startAnimating();
    page.add(spinner);
    auto white = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    white->startAnimating();
    white->setBackgroundColor(Color::darkGray());
    page.add(white);

    page.add(caption("Toolbar: fixed space, title, flexible space, Done"));
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 0, 375, 44));
    toolbar->setItems(
        { BarButtonItem::withTitle("Clear", BarButtonItemStyle::Plain, {}), BarButtonItem::flexibleSpace(),
            BarButtonItem::withImage(Image::named("ie_notes"), BarButtonItemStyle::Plain, {}),
            BarButtonItem::flexibleSpace(), BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, {}) });
    toolbar->items().back()->setTitleTextAttributes({ Color::systemOrange(), Font::named("Avenir-Medium", 20) });
    page.add(toolbar, 0);
    driver.showInWindow(page.root);
    auto picture = snapAndRead(driver, "gallery_switches_segments_toolbar.png");
    ASSERT_TRUE(picture);

    // Switches: an off track has no tint, an on track the green or the custom tint, a disabled one
    // is faded.
    const Color green = Color::fromRGBA8(52, 199, 89);
    const Color orange = Color::systemOrange();
    EXPECT_EQ(shareOf(*picture, *toggles[0], green, 0.1), 0);
    EXPECT_GT(shareOf(*picture, *toggles[1], green), 0.3);
    EXPECT_GT(shareOf(*picture, *toggles[2], orange), 0.3);
    EXPECT_EQ(shareOf(*picture, *toggles[2], green, 0.1), 0);
    EXPECT_LT(shareOf(*picture, *toggles[3], green), 0.05) << "a disabled switch is drawn faded";
    long greenish = 0;
    long all = 0;
    eachPixel(*picture, *toggles[3], [&](Color pixel) {
        ++all;
        greenish += pixel.g > pixel.r + 0.1 && pixel.g > pixel.b + 0.1 ? 1 : 0;
    });
    EXPECT_GT(double(greenish), 0.3 * double(all)) << "a disabled switch keeps its tint";
    // The page control: one bright dot (the current page) among four dim ones.
    long bright = 0;
    long dim = 0;
    eachPixel(*picture, *dots, [&](Color pixel) {
        const double light = luminance(pixel);
        bright += light > 0.9 ? 1 : 0;
        dim += light > 0.45 && light < 0.75 ? 1 : 0;
    });
    EXPECT_GT(bright, 0);
    EXPECT_GT(dim, 2 * bright) << "four dim dots and one bright one";
    // The spinner on dark draws light spokes.
    long light = 0;
    eachPixel(*picture, *white, [&](Color pixel) { light += luminance(pixel) > 0.8 ? 1 : 0; });
    EXPECT_GT(light, 0);
    // The toolbar's Done takes its own title colour.
    EXPECT_GT(shareOf(*picture, *toolbar, orange, 0.1), 0.005);
}

TEST(ControlsGallery, TextFieldsAndSearch)
{
    host::Driver driver;
    Page page;
    page.add(caption("Text fields: placeholder, rounded with text, line, bezel, secure, editing with selection"));
    auto empty = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    empty->setBorderStyle(TextBorderStyle::RoundedRect);
    empty->setPlaceholder("Category name");
    empty->setPlaceholderColor(Color::fromRGBA8(120, 120, 130, 153));
    page.add(empty);
    auto filled = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    filled->setBorderStyle(TextBorderStyle::RoundedRect);
    filled->setText("Household");
    filled->setClearButtonMode(TextFieldViewMode::Always);
    page.add(filled);
    auto line = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    line->setBorderStyle(TextBorderStyle::Line);
    line->setText("Centred in a line border");
    line->setTextAlignment(TextAlignment::Center);
    line->setBackgroundColor(Color::white());
    page.add(line);
    auto bezel = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    bezel->setBorderStyle(TextBorderStyle::Bezel);
    bezel->setText("Bezel");
    bezel->setBackgroundColor(Color::white());
    page.add(bezel);
    auto boxes = std::make_shared<View>(Rect(0, 0, 290, 60));
    for (int i = 0; i < 4; ++i) {
        auto box = std::make_shared<TextField>(Rect(70.0 * i, 0, 60, 60));
        box->setSecureTextEntry(true);
        box->setText(i < 2 ? "7" : "");
        box->setFont(Font::systemFontOfSize(41));
        box->setTextAlignment(TextAlignment::Center);
        box->setBackgroundColor(Color::white());
        box->layer().setBorderWidth(1);
        box->layer().setBorderColor(Color::lightGray());
        boxes->addSubview(box);
    }
    page.add(boxes);
    auto editing = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    editing->setBorderStyle(TextBorderStyle::RoundedRect);
    editing->setText("Selected part of the text");
    editing->setClearButtonMode(TextFieldViewMode::WhileEditing);
    page.add(editing);
    auto caret = std::make_shared<TextField>(Rect(0, 0, 340, 36));
    caret->setBorderStyle(TextBorderStyle::RoundedRect);
    caret->setText("Caret at the end");
    page.add(caret);

    page.add(caption("Search bar with cancel button and scopes"));
    auto search = std::make_shared<SearchBar>(Rect(0, 0, 375, 100));
    search->setPlaceholder("Search Expense Categories");
    search->setShowsCancelButton(true);
    search->setScopeButtonTitles({ "All", "Category", "Comments" });
    search->setShowsScopeBar(true);
    page.add(search, 0);
    auto idle = std::make_shared<SearchBar>(Rect(0, 0, 375, 56));
    idle->setText("coffee");
    page.add(idle, 0);

    driver.showInWindow(page.root);
    snap(driver, "gallery_text_fields_search.png"); // before the keyboard area covers the search bars
    ASSERT_TRUE(editing->becomeFirstResponder());
    editing->setSelectedRange({ 0, 13 });
    driver.pumpUntilIdle();
    snap(driver, "gallery_text_fields_selection.png");

    // With a Done toolbar as accessory: the keyboard area shows at the bottom.
    auto toolbar = std::make_shared<Toolbar>(Rect(0, 0, 375, 44));
    toolbar->setItems(
        { BarButtonItem::flexibleSpace(), BarButtonItem::withTitle("Done", BarButtonItemStyle::Done, {}) });
    caret->setInputAccessoryView(toolbar);
    ASSERT_TRUE(caret->becomeFirstResponder());
    driver.pumpUntilIdle();
    snap(driver, "gallery_text_fields_keyboard.png");
}

TEST(ControlsGallery, PickersAndWebView)
{
    host::Driver driver;
    Page page;
    base::Calendar utc(base::TimeZone::utc());
    auto reminders = std::make_shared<Reminders>();
    auto picker = std::make_shared<PickerView>(Rect(0, 0, 343, 180));
    picker->setDataSource(reminders);
    picker->setDelegate(reminders);
    picker->selectRow(2, 0);
    picker->setBackgroundColor(Color::white());
    page.add(caption("Picker (reminders), date picker in date, time and date-and-time modes, dark"));
    page.add(picker);
    const DatePickerMode modes[] = { DatePickerMode::Date, DatePickerMode::Time, DatePickerMode::DateAndTime };
    std::vector<std::shared_ptr<DatePicker>> dates;
    for (auto mode : modes) {
        auto date = std::make_shared<DatePicker>(Rect(0, 0, 343, 150));
        date->setTimeZone(base::TimeZone::utc());
        date->setLocale(base::Locale("en_US"));
        date->setDate(utc.date(2026, 1, 15, 14, 45));
        date->setDatePickerMode(mode);
        date->setBackgroundColor(Color::white());
        if (mode == DatePickerMode::DateAndTime) {
            date->setOverrideUserInterfaceStyle(UserInterfaceStyle::Dark);
            date->setBackgroundColor(Color::fromRGBA8(28, 28, 30));
        }
        dates.push_back(page.add(date));
    }
    driver.showInWindow(page.root);
    auto picture = snapAndRead(driver, "gallery_pickers.png");
    ASSERT_TRUE(picture);

    // The picker: the selected row sits in the band across the middle, in the strongest text;
    // rows away from it fade.
    const double middle = picker->bounds().height() / 2;
    const Rect selectedRow = bandOf(*picker, middle - 14, 28);
    const Rect topRow = bandOf(*picker, 0, 28);
    EXPECT_LT(darkest(*picture, selectedRow), 0.15);
    EXPECT_GT(darkest(*picture, topRow), darkest(*picture, selectedRow) + 0.2);
    // The dark date picker: a dark face with light text on it.
    const auto& dark = *dates.back();
    EXPECT_GT(shareOf(*picture, dark, Color::fromRGBA8(28, 28, 30), 0.03), 0.5);
    long lightText = 0;
    eachPixel(*picture, dark, [&](Color pixel) { lightText += luminance(pixel) > 0.85 ? 1 : 0; });
    EXPECT_GT(lightText, 0);

    auto web = std::make_shared<WebView>();
    web->loadRequest("https://example.org/more-apps");
    driver.showInWindow(web);
    auto webPicture = snapAndRead(driver, "gallery_webview.png");
    ASSERT_TRUE(webPicture);
    // The stand-in names the page and offers it to the browser, in the tint colour.
    ASSERT_TRUE(driver.find("https://example.org/more-apps"));
    auto open = driver.find("Open in Browser");
    ASSERT_TRUE(open);
    EXPECT_GT(shareOf(*webPicture, *open, Color::fromRGBA8(0, 122, 255), 0.1), 0.01);
}
