// The classes interface files may hold and the properties they may set, in one table each.
//
// Property values in a file:
//   texts and numbers as JSON texts and numbers, yes/no as true/false;
//   colours as hex texts ("#336699", "336699", "#33669980");
//   fonts as { "name": "Avenir-Medium", "size": 17 }, with a name the font table knows;
//   images by name (resources/images or the icon table), which must exist;
//   enumerations by their names in camel case ("center", "scaleAspectFit", "decimalPad");
//   per-state values (a button's title, title colour, image) either as one value for the normal
//   state or as { "normal": ..., "highlighted": ..., "selected": ..., "disabled": ... }.
#include "platform/ui/detail/InterfaceClasses.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/base/NoDestructor.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/WebView.h"

namespace ui::detail {

namespace {

    using base::Value;

    // ---- Values ----

    std::optional<std::string> asText(const Value& value)
    {
        return value.text() ? std::optional(*value.text()) : std::nullopt;
    }
    std::optional<double> asNumber(const Value& value)
    {
        return value.toDouble();
    }
    std::optional<int> asInteger(const Value& value)
    {
        auto number = value.toInteger();
        return number ? std::optional(int(*number)) : std::nullopt;
    }
    std::optional<bool> asFlag(const Value& value)
    {
        return value.toBool();
    }
    std::optional<Color> asColor(const Value& value)
    {
        return value.text() ? Color::fromHex(*value.text()) : std::nullopt;
    }

    std::optional<Font> asFont(const Value& value)
    {
        const std::string* name = value.member("name") ? value.member("name")->text() : nullptr;
        auto size = value.member("size") ? value.member("size")->toDouble() : std::nullopt;
        if (!name || !size || *size <= 0 || !Font::isKnownName(*name))
            return std::nullopt;
        return Font::named(*name, *size);
    }

    std::optional<std::shared_ptr<Image>> asImage(const Value& value)
    {
        auto image = value.text() ? Image::named(*value.text()) : nullptr;
        return image ? std::optional(image) : std::nullopt;
    }

    std::optional<std::vector<std::string>> asTexts(const Value& value)
    {
        if (!value.array())
            return std::nullopt;
        std::vector<std::string> texts;
        for (const auto& entry : *value.array()) {
            if (!entry.text())
                return std::nullopt;
            texts.push_back(*entry.text());
        }
        return texts;
    }

    // A parser for an enumeration from its names.
    template <typename E> auto oneOf(std::vector<std::pair<std::string_view, E>> names)
    {
        return [names = std::move(names)](const Value& value) -> std::optional<E> {
            for (const auto& [name, enumerator] : names) {
                if (value.text() && *value.text() == name)
                    return enumerator;
            }
            return std::nullopt;
        };
    }

    const auto asAlignment
        = oneOf<TextAlignment>({ { "left", TextAlignment::Left }, { "center", TextAlignment::Center },
            { "right", TextAlignment::Right }, { "justified", TextAlignment::Justified } });
    const auto asContentMode = oneOf<ContentMode>({ { "scaleToFill", ContentMode::ScaleToFill },
        { "scaleAspectFit", ContentMode::ScaleAspectFit }, { "scaleAspectFill", ContentMode::ScaleAspectFill },
        { "redraw", ContentMode::Redraw }, { "center", ContentMode::Center }, { "top", ContentMode::Top },
        { "bottom", ContentMode::Bottom }, { "left", ContentMode::Left }, { "right", ContentMode::Right },
        { "topLeft", ContentMode::TopLeft }, { "topRight", ContentMode::TopRight },
        { "bottomLeft", ContentMode::BottomLeft }, { "bottomRight", ContentMode::BottomRight } });
    const auto asLineBreakMode = oneOf<LineBreakMode>({ { "wordWrapping", LineBreakMode::WordWrapping },
        { "charWrapping", LineBreakMode::CharWrapping }, { "clipping", LineBreakMode::Clipping },
        { "truncatingHead", LineBreakMode::TruncatingHead }, { "truncatingTail", LineBreakMode::TruncatingTail },
        { "truncatingMiddle", LineBreakMode::TruncatingMiddle } });
    const auto asKeyboardType
        = oneOf<KeyboardType>({ { "default", KeyboardType::Default }, { "numberPad", KeyboardType::NumberPad },
            { "decimalPad", KeyboardType::DecimalPad }, { "emailAddress", KeyboardType::EmailAddress },
            { "url", KeyboardType::Url }, { "phonePad", KeyboardType::PhonePad } });
    const auto asReturnKeyType = oneOf<ReturnKeyType>(
        { { "default", ReturnKeyType::Default }, { "done", ReturnKeyType::Done }, { "go", ReturnKeyType::Go },
            { "next", ReturnKeyType::Next }, { "search", ReturnKeyType::Search }, { "send", ReturnKeyType::Send } });
    const auto asBorderStyle
        = oneOf<TextBorderStyle>({ { "none", TextBorderStyle::None }, { "line", TextBorderStyle::Line },
            { "bezel", TextBorderStyle::Bezel }, { "roundedRect", TextBorderStyle::RoundedRect } });
    const auto asViewMode = oneOf<TextFieldViewMode>(
        { { "never", TextFieldViewMode::Never }, { "whileEditing", TextFieldViewMode::WhileEditing },
            { "unlessEditing", TextFieldViewMode::UnlessEditing }, { "always", TextFieldViewMode::Always } });
    const auto asAutocapitalization = oneOf<TextAutocapitalizationType>({ { "none", TextAutocapitalizationType::None },
        { "words", TextAutocapitalizationType::Words }, { "sentences", TextAutocapitalizationType::Sentences },
        { "allCharacters", TextAutocapitalizationType::AllCharacters } });
    const auto asAutocorrection = oneOf<TextAutocorrectionType>({ { "default", TextAutocorrectionType::Default },
        { "no", TextAutocorrectionType::No }, { "yes", TextAutocorrectionType::Yes } });
    const auto asHorizontalAlignment = oneOf<ContentHorizontalAlignment>(
        { { "center", ContentHorizontalAlignment::Center }, { "left", ContentHorizontalAlignment::Left },
            { "right", ContentHorizontalAlignment::Right }, { "fill", ContentHorizontalAlignment::Fill } });
    const auto asVerticalAlignment = oneOf<ContentVerticalAlignment>(
        { { "center", ContentVerticalAlignment::Center }, { "top", ContentVerticalAlignment::Top },
            { "bottom", ContentVerticalAlignment::Bottom }, { "fill", ContentVerticalAlignment::Fill } });
    const auto asButtonType = oneOf<ButtonType>({ { "custom", ButtonType::Custom }, { "system", ButtonType::System } });
    const auto asTableStyle = oneOf<TableViewStyle>({ { "plain", TableViewStyle::Plain },
        { "grouped", TableViewStyle::Grouped }, { "insetGrouped", TableViewStyle::InsetGrouped } });
    const auto asSeparatorStyle = oneOf<TableViewCellSeparatorStyle>(
        { { "none", TableViewCellSeparatorStyle::None }, { "singleLine", TableViewCellSeparatorStyle::SingleLine } });
    const auto asIndicatorStyle = oneOf<ActivityIndicatorViewStyle>({ { "medium", ActivityIndicatorViewStyle::Medium },
        { "large", ActivityIndicatorViewStyle::Large }, { "whiteLarge", ActivityIndicatorViewStyle::WhiteLarge },
        { "white", ActivityIndicatorViewStyle::White }, { "gray", ActivityIndicatorViewStyle::Gray } });
    const auto asDatePickerMode = oneOf<DatePickerMode>({ { "time", DatePickerMode::Time },
        { "date", DatePickerMode::Date }, { "dateAndTime", DatePickerMode::DateAndTime } });
    const auto asCellStyle = oneOf<TableViewCellStyle>({ { "default", TableViewCellStyle::Default },
        { "value1", TableViewCellStyle::Value1 }, { "subtitle", TableViewCellStyle::Subtitle } });
    const auto asSelectionStyle = oneOf<TableViewCellSelectionStyle>(
        { { "none", TableViewCellSelectionStyle::None }, { "blue", TableViewCellSelectionStyle::Blue },
            { "gray", TableViewCellSelectionStyle::Gray }, { "default", TableViewCellSelectionStyle::Default } });
    const auto asAccessoryType = oneOf<TableViewCellAccessoryType>({ { "none", TableViewCellAccessoryType::None },
        { "disclosureIndicator", TableViewCellAccessoryType::DisclosureIndicator },
        { "checkmark", TableViewCellAccessoryType::Checkmark } });
    const auto asMaskPart = oneOf<AutoresizingMask>({ { "flexibleLeftMargin", AutoresizingMask::FlexibleLeftMargin },
        { "flexibleWidth", AutoresizingMask::FlexibleWidth },
        { "flexibleRightMargin", AutoresizingMask::FlexibleRightMargin },
        { "flexibleTopMargin", AutoresizingMask::FlexibleTopMargin },
        { "flexibleHeight", AutoresizingMask::FlexibleHeight },
        { "flexibleBottomMargin", AutoresizingMask::FlexibleBottomMargin } });

    // An autoresizing mask: a list of its flexible parts ([] for none) or one part by itself.
    std::optional<AutoresizingMask> asAutoresizingMask(const Value& value)
    {
        if (!value.array())
            return asMaskPart(value);
        AutoresizingMask mask = AutoresizingMask::None;
        for (const auto& part : *value.array()) {
            auto parsed = asMaskPart(part);
            if (!parsed)
                return std::nullopt;
            mask = mask | *parsed;
        }
        return mask;
    }

    const auto asState
        = oneOf<ControlState>({ { "normal", ControlState::Normal }, { "highlighted", ControlState::Highlighted },
            { "selected", ControlState::Selected }, { "disabled", ControlState::Disabled } });

    // A per-state value: one value for the normal state, or a dictionary of state names to values.
    template <typename Parse> auto perState(Parse parse)
    {
        using T = typename std::invoke_result_t<Parse, const Value&>::value_type;
        return [parse](const Value& value) -> std::optional<std::vector<std::pair<ControlState, T>>> {
            std::vector<std::pair<ControlState, T>> values;
            if (!value.dictionary()) {
                auto parsed = parse(value);
                if (!parsed)
                    return std::nullopt;
                values.emplace_back(ControlState::Normal, std::move(*parsed));
                return values;
            }
            for (const auto& [name, entry] : *value.dictionary()) {
                auto state = asState(Value(name));
                auto parsed = parse(entry);
                if (!state || !parsed)
                    return std::nullopt;
                values.emplace_back(*state, std::move(*parsed));
            }
            return values;
        };
    }

    // ---- Properties ----

    enum class Outcome { Applied, NotForClass, BadValue };

    struct Property {
        std::string_view key;
        std::function<Outcome(View&, const Value&)> apply;
    };

    // A property of class V: `parse` reads the file's value, `set` gives it to the view.
    template <typename V, typename Parse, typename Set> Property on(std::string_view key, Parse parse, Set set)
    {
        return { key, [parse, set](View& view, const Value& value) {
                    auto* typed = dynamic_cast<V*>(&view);
                    if (!typed)
                        return Outcome::NotForClass;
                    auto parsed = parse(value);
                    if (!parsed)
                        return Outcome::BadValue;
                    set(*typed, std::move(*parsed));
                    return Outcome::Applied;
                } };
    }

    // Settings taken when the view is made (see builtInInterfaceClasses); only checked here.
    template <typename V, typename Parse> Property atCreation(std::string_view key, Parse parse)
    {
        return on<V>(key, parse, [](V&, auto&&) {});
    }

    // Properties are set in the order of this table, whatever their order in the file, so that
    // counts come before indexes into them. Rows sharing a key are tried in order; the first whose
    // class fits the view decides.
    const std::vector<Property>& properties()
    {
        static const base::NoDestructor<std::vector<Property>> table(std::vector<Property> {
        // Every view.
        on<View>("backgroundColor", asColor, [](View& v, Color c) { v.setBackgroundColor(c); }),
        on<View>("tintColor", asColor, [](View& v, Color c) { v.setTintColor(c); }),
        on<View>("alpha", asNumber, [](View& v, double a) { v.setAlpha(a); }),
        on<View>("hidden", asFlag, [](View& v, bool b) { v.setHidden(b); }),
        on<View>("tag", asInteger, [](View& v, int t) { v.setTag(t); }),
        on<View>("clipsToBounds", asFlag, [](View& v, bool b) { v.setClipsToBounds(b); }),
        on<View>("userInteractionEnabled", asFlag, [](View& v, bool b) { v.setUserInteractionEnabled(b); }),
        on<View>("contentMode", asContentMode, [](View& v, ContentMode m) { v.setContentMode(m); }),
        on<View>("autoresizingMask", asAutoresizingMask, [](View& v, AutoresizingMask m) { v.setAutoresizingMask(m); }),
        on<View>("autoresizesSubviews", asFlag, [](View& v, bool b) { v.setAutoresizesSubviews(b); }),
        on<View>("cornerRadius", asNumber, [](View& v, double r) { v.layer().setCornerRadius(r); }),
        on<View>("borderWidth", asNumber, [](View& v, double w) { v.layer().setBorderWidth(w); }),
        on<View>("borderColor", asColor, [](View& v, Color c) { v.layer().setBorderColor(c); }),
        on<View>("accessibilityIdentifier", asText, [](View& v, std::string t) { v.setAccessibilityIdentifier(t); }),
        on<View>("accessibilityLabel", asText, [](View& v, std::string t) { v.setAccessibilityLabel(t); }),

        // Controls.
        on<Control>("enabled", asFlag, [](Control& c, bool b) { c.setEnabled(b); }),
        on<Control>("selected", asFlag, [](Control& c, bool b) { c.setSelected(b); }),

        // Texts.
        on<Label>("text", asText, [](Label& v, std::string t) { v.setText(std::move(t)); }),
        on<TextField>("text", asText, [](TextField& v, std::string t) { v.setText(std::move(t)); }),
        on<TextView>("text", asText, [](TextView& v, std::string t) { v.setText(std::move(t)); }),
        on<SearchBar>("text", asText, [](SearchBar& v, std::string t) { v.setText(std::move(t)); }),
        on<Label>("font", asFont, [](Label& v, Font f) { v.setFont(f); }),
        on<TextField>("font", asFont, [](TextField& v, Font f) { v.setFont(f); }),
        on<TextView>("font", asFont, [](TextView& v, Font f) { v.setFont(f); }),
        on<Button>("font", asFont, [](Button& v, Font f) { v.titleLabel().setFont(f); }),
        on<Label>("textColor", asColor, [](Label& v, Color c) { v.setTextColor(c); }),
        on<TextField>("textColor", asColor, [](TextField& v, Color c) { v.setTextColor(c); }),
        on<TextView>("textColor", asColor, [](TextView& v, Color c) { v.setTextColor(c); }),
        on<Label>("textAlignment", asAlignment, [](Label& v, TextAlignment a) { v.setTextAlignment(a); }),
        on<TextField>("textAlignment", asAlignment, [](TextField& v, TextAlignment a) { v.setTextAlignment(a); }),
        on<TextView>("textAlignment", asAlignment, [](TextView& v, TextAlignment a) { v.setTextAlignment(a); }),
        on<Label>("highlightedTextColor", asColor, [](Label& v, Color c) { v.setHighlightedTextColor(c); }),
        on<Label>("numberOfLines", asInteger, [](Label& v, int n) { v.setNumberOfLines(n); }),
        on<Label>("lineBreakMode", asLineBreakMode, [](Label& v, LineBreakMode m) { v.setLineBreakMode(m); }),
        on<Label>("adjustsFontSizeToFitWidth", asFlag, [](Label& v, bool b) { v.setAdjustsFontSizeToFitWidth(b); }),
        on<Label>("minimumScaleFactor", asNumber, [](Label& v, double f) { v.setMinimumScaleFactor(f); }),

        // Text entry.
        on<TextField>("placeholder", asText, [](TextField& v, std::string t) { v.setPlaceholder(std::move(t)); }),
        on<SearchBar>("placeholder", asText, [](SearchBar& v, std::string t) { v.setPlaceholder(std::move(t)); }),
        on<TextField>("placeholderColor", asColor, [](TextField& v, Color c) { v.setPlaceholderColor(c); }),
        on<TextField>("borderStyle", asBorderStyle, [](TextField& v, TextBorderStyle s) { v.setBorderStyle(s); }),
        on<TextField>("clearButtonMode", asViewMode, [](TextField& v, TextFieldViewMode m) { v.setClearButtonMode(m); }),
        on<TextField>("secureTextEntry", asFlag, [](TextField& v, bool b) { v.setSecureTextEntry(b); }),
        on<TextField>("keyboardType", asKeyboardType, [](TextField& v, KeyboardType k) { v.setKeyboardType(k); }),
        on<TextField>("returnKeyType", asReturnKeyType, [](TextField& v, ReturnKeyType k) { v.setReturnKeyType(k); }),
        on<TextField>("autocapitalizationType", asAutocapitalization,
            [](TextField& v, TextAutocapitalizationType t) { v.setAutocapitalizationType(t); }),
        on<TextField>("autocorrectionType", asAutocorrection,
            [](TextField& v, TextAutocorrectionType t) { v.setAutocorrectionType(t); }),
        on<TextView>("editable", asFlag, [](TextView& v, bool b) { v.setEditable(b); }),
        on<TextView>("selectable", asFlag, [](TextView& v, bool b) { v.setSelectable(b); }),

        // Buttons.
        atCreation<Button>("buttonType", asButtonType),
        on<Button>("title", perState(asText),
            [](Button& v, auto titles) {
                for (auto& [state, title] : titles)
                    v.setTitle(std::move(title), state);
            }),
        on<Button>("titleColor", perState(asColor),
            [](Button& v, auto colors) {
                for (auto& [state, color] : colors)
                    v.setTitleColor(color, state);
            }),
        on<Button>("image", perState(asImage),
            [](Button& v, auto images) {
                for (auto& [state, image] : images)
                    v.setImage(std::move(image), state);
            }),
        on<Button>("backgroundImage", perState(asImage),
            [](Button& v, auto images) {
                for (auto& [state, image] : images)
                    v.setBackgroundImage(std::move(image), state);
            }),
        on<Button>("contentHorizontalAlignment", asHorizontalAlignment,
            [](Button& v, ContentHorizontalAlignment a) { v.setContentHorizontalAlignment(a); }),
        on<Button>("contentVerticalAlignment", asVerticalAlignment,
            [](Button& v, ContentVerticalAlignment a) { v.setContentVerticalAlignment(a); }),

        // Images.
        on<ImageView>("image", asImage, [](ImageView& v, std::shared_ptr<Image> i) { v.setImage(std::move(i)); }),
        on<ImageView>("highlightedImage", asImage,
            [](ImageView& v, std::shared_ptr<Image> i) { v.setHighlightedImage(std::move(i)); }),

        // Switches, segments, pages, activity.
        on<Switch>("on", asFlag, [](Switch& v, bool b) { v.setOn(b); }),
        on<Switch>("onTintColor", asColor, [](Switch& v, Color c) { v.setOnTintColor(c); }),
        on<Switch>("thumbTintColor", asColor, [](Switch& v, Color c) { v.setThumbTintColor(c); }),
        on<SegmentedControl>("segmentTitles", asTexts,
            [](SegmentedControl& v, std::vector<std::string> titles) {
                v.removeAllSegments();
                for (auto& title : titles)
                    v.insertSegmentWithTitle(std::move(title), v.numberOfSegments());
            }),
        on<SegmentedControl>("selectedSegmentIndex", asInteger,
            [](SegmentedControl& v, int i) { v.setSelectedSegmentIndex(i); }),
        on<SegmentedControl>("selectedSegmentTintColor", asColor,
            [](SegmentedControl& v, Color c) { v.setSelectedSegmentTintColor(c); }),
        on<SegmentedControl>("momentary", asFlag, [](SegmentedControl& v, bool b) { v.setMomentary(b); }),
        on<PageControl>("numberOfPages", asInteger, [](PageControl& v, int n) { v.setNumberOfPages(n); }),  // before the page
        on<PageControl>("currentPage", asInteger, [](PageControl& v, int n) { v.setCurrentPage(n); }),
        on<PageControl>("hidesForSinglePage", asFlag, [](PageControl& v, bool b) { v.setHidesForSinglePage(b); }),
        on<PageControl>("pageIndicatorTintColor", asColor,
            [](PageControl& v, Color c) { v.setPageIndicatorTintColor(c); }),
        on<PageControl>("currentPageIndicatorTintColor", asColor,
            [](PageControl& v, Color c) { v.setCurrentPageIndicatorTintColor(c); }),
        on<ActivityIndicatorView>("style", asIndicatorStyle,
            [](ActivityIndicatorView& v, ActivityIndicatorViewStyle s) { v.setStyle(s); }),
        on<ActivityIndicatorView>("color", asColor, [](ActivityIndicatorView& v, Color c) { v.setColor(c); }),
        on<ActivityIndicatorView>("hidesWhenStopped", asFlag,
            [](ActivityIndicatorView& v, bool b) { v.setHidesWhenStopped(b); }),
        on<DatePicker>("datePickerMode", asDatePickerMode, [](DatePicker& v, DatePickerMode m) { v.setDatePickerMode(m); }),
        on<DatePicker>("minuteInterval", asInteger, [](DatePicker& v, int n) { v.setMinuteInterval(n); }),

        // Bars.
        on<SearchBar>("barTintColor", asColor, [](SearchBar& v, Color c) { v.setBarTintColor(c); }),
        on<SearchBar>("showsCancelButton", asFlag, [](SearchBar& v, bool b) { v.setShowsCancelButton(b); }),
        on<Toolbar>("barTintColor", asColor, [](Toolbar& v, Color c) { v.setBarTintColor(c); }),

        // Scrolling and tables.
        on<ScrollView>("scrollEnabled", asFlag, [](ScrollView& v, bool b) { v.setScrollEnabled(b); }),
        on<ScrollView>("pagingEnabled", asFlag, [](ScrollView& v, bool b) { v.setPagingEnabled(b); }),
        on<ScrollView>("bounces", asFlag, [](ScrollView& v, bool b) { v.setBounces(b); }),
        on<ScrollView>("alwaysBounceVertical", asFlag, [](ScrollView& v, bool b) { v.setAlwaysBounceVertical(b); }),
        on<ScrollView>("alwaysBounceHorizontal", asFlag,
            [](ScrollView& v, bool b) { v.setAlwaysBounceHorizontal(b); }),
        on<ScrollView>("showsVerticalScrollIndicator", asFlag,
            [](ScrollView& v, bool b) { v.setShowsVerticalScrollIndicator(b); }),
        on<ScrollView>("showsHorizontalScrollIndicator", asFlag,
            [](ScrollView& v, bool b) { v.setShowsHorizontalScrollIndicator(b); }),
        atCreation<TableView>("style", asTableStyle),
        on<TableView>("rowHeight", asNumber, [](TableView& v, double h) { v.setRowHeight(h); }),
        on<TableView>("separatorStyle", asSeparatorStyle,
            [](TableView& v, TableViewCellSeparatorStyle s) { v.setSeparatorStyle(s); }),
        on<TableView>("separatorColor", asColor, [](TableView& v, Color c) { v.setSeparatorColor(c); }),
        on<TableView>("allowsSelection", asFlag, [](TableView& v, bool b) { v.setAllowsSelection(b); }),
        on<TableView>("estimatedRowHeight", asNumber, [](TableView& v, double h) { v.setEstimatedRowHeight(h); }),
        atCreation<TableViewCell>("style", asCellStyle),
        atCreation<TableViewCell>("reuseIdentifier", asText),
        on<TableViewCell>("selectionStyle", asSelectionStyle,
            [](TableViewCell& v, TableViewCellSelectionStyle s) { v.setSelectionStyle(s); }),
        on<TableViewCell>("accessoryType", asAccessoryType,
            [](TableViewCell& v, TableViewCellAccessoryType t) { v.setAccessoryType(t); }),
    });
        return *table;
    }

    // A factory for a class made from its frame alone.
    template <typename V> InterfaceClassFactory plain()
    {
        return [](const Rect& frame, const Value::Dictionary*) -> std::shared_ptr<View> {
            auto view = std::make_shared<V>();
            view->setFrame(frame);
            return view;
        };
    }

    // The value of a creation-time setting, when the object gives one that parses.
    template <typename Parse>
    auto creationSetting(const Value::Dictionary* properties, std::string_view key, Parse parse)
        -> decltype(parse(std::declval<const Value&>()))
    {
        auto found = properties ? properties->find(key) : Value::Dictionary::const_iterator {};
        if (!properties || found == properties->end())
            return std::nullopt;
        return parse(found->second);
    }

} // namespace

std::map<std::string, InterfaceClassFactory, std::less<>> builtInInterfaceClasses()
{
    return {
        { "View", plain<View>() },
        { "Control", plain<Control>() },
        { "Label", plain<Label>() },
        { "Button",
            [](const Rect& frame, const Value::Dictionary* properties) -> std::shared_ptr<View> {
                auto type = creationSetting(properties, "buttonType", asButtonType);
                return std::make_shared<Button>(type.value_or(ButtonType::Custom), frame);
            } },
        { "ImageView", plain<ImageView>() },
        { "TextField", plain<TextField>() },
        { "TextView", plain<TextView>() },
        { "Switch", plain<Switch>() },
        { "SegmentedControl", plain<SegmentedControl>() },
        { "ScrollView", plain<ScrollView>() },
        { "TableView",
            [](const Rect& frame, const Value::Dictionary* properties) -> std::shared_ptr<View> {
                auto style = creationSetting(properties, "style", asTableStyle);
                return std::make_shared<TableView>(frame, style.value_or(TableViewStyle::Plain));
            } },
        { "TableViewCell",
            [](const Rect& frame, const Value::Dictionary* properties) -> std::shared_ptr<View> {
                auto style = creationSetting(properties, "style", asCellStyle);
                auto identifier = creationSetting(properties, "reuseIdentifier", asText);
                auto cell = std::make_shared<TableViewCell>(
                    style.value_or(TableViewCellStyle::Default), identifier.value_or(std::string()));
                cell->setFrame(frame);
                return cell;
            } },
        { "CollectionView",
            [](const Rect& frame, const Value::Dictionary*) -> std::shared_ptr<View> {
                return std::make_shared<CollectionView>(frame);
            } },
        { "PickerView", plain<PickerView>() },
        { "DatePicker", plain<DatePicker>() },
        { "SearchBar", plain<SearchBar>() },
        { "ActivityIndicatorView", plain<ActivityIndicatorView>() },
        { "PageControl", plain<PageControl>() },
        { "Toolbar", plain<Toolbar>() },
        { "WebView", plain<WebView>() },
    };
}

std::string applyInterfaceProperties(View& view, const Value::Dictionary& values)
{
    for (const auto& [key, value] : values) {
        bool known = std::ranges::any_of(properties(), [&key = key](const Property& p) { return p.key == key; });
        if (!known)
            return "unknown property \"" + key + "\"";
    }
    std::set<std::string_view> applied;
    for (const auto& property : properties()) {
        auto found = values.find(property.key);
        if (found == values.end() || applied.contains(property.key))
            continue;
        switch (property.apply(view, found->second)) {
        case Outcome::Applied:
            applied.insert(property.key);
            break;
        case Outcome::BadValue:
            return "wrong value for the property \"" + found->first + "\"";
        case Outcome::NotForClass:
            break;
        }
    }
    for (const auto& [key, value] : values) {
        if (!applied.contains(key))
            return "the property \"" + key + "\" does not apply to this class";
    }
    return {};
}

} // namespace ui::detail
