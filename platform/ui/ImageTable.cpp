#include "platform/ui/ImageTable.h"

#include <algorithm>
#include <array>

namespace ui {
namespace {

    // Named images drawn from the icon font: image name → glyph (codepoints of the font's own name list, given in
    // the comments), size in points, and an own colour where the name says one. A PNG of the same name in
    // resources/images wins over an entry here.
    const std::array kGlyphImages = {
        GlyphImageEntry { "back", 0xe5e0, 22 }, // the narrow back arrow
        // chevron_right, a grey chevron of the size of a row's disclosure arrow that reads on light and dark rows
        GlyphImageEntry { "rightArrow", 0xe5cc, 24, gfx::Color { 142 / 255.0, 142 / 255.0, 147 / 255.0, 1 }, 14 },
        GlyphImageEntry { "tick_icon", 0xe5ca, 24 }, // check
        GlyphImageEntry { "tick_white", 0xe5ca, 24, gfx::Color::white() }, // check
        GlyphImageEntry { "more_dots", 0xe5d3, 24 }, // more_horiz
        GlyphImageEntry { "next_arrow_blue", 0xe5cc, 28 }, // chevron_right
        GlyphImageEntry { "prev_arrow_blue", 0xe5cb, 28 }, // chevron_left
        GlyphImageEntry { "filter_close", 0xe5cd, 22 }, // close
        GlyphImageEntry { "trash_white", 0xe872, 24, gfx::Color::white() }, // delete
        GlyphImageEntry { "trash_grey", 0xe872, 24, gfx::Color::gray() }, // delete
        GlyphImageEntry { "backspace", 0xe14a, 24 }, // backspace
        GlyphImageEntry { "addBtnIcon", 0xe145, 24 }, // add
        GlyphImageEntry { "home_tab", 0xe88a, 25 }, // home
        GlyphImageEntry { "history_tab", 0xe889, 25 }, // history
        GlyphImageEntry { "report_tab", 0xe6c4, 25 }, // pie_chart
        GlyphImageEntry { "settings_tab", 0xe8b8, 25 }, // settings
        GlyphImageEntry { "ie_amount", 0xe227, 24 }, // attach_money
        // The amount rows of other currencies: their own sign, or a neutral note where the font has none.
        GlyphImageEntry { "ie_amount_euro", 0xea15, 24 }, // euro
        GlyphImageEntry { "ie_amount_pound", 0xeaf1, 24 }, // currency_pound
        GlyphImageEntry { "ie_amount_yen", 0xeafb, 24 }, // currency_yen
        GlyphImageEntry { "ie_amount_yuan", 0xeaf9, 24 }, // currency_yuan
        GlyphImageEntry { "ie_amount_rupee", 0xeaf7, 24 }, // currency_rupee
        GlyphImageEntry { "ie_amount_ruble", 0xeaec, 24 }, // currency_ruble
        GlyphImageEntry { "ie_amount_lira", 0xeaef, 24 }, // currency_lira
        GlyphImageEntry { "ie_amount_franc", 0xeafa, 24 }, // currency_franc
        GlyphImageEntry { "ie_amount_other", 0xef63, 24 }, // payments
        GlyphImageEntry { "ie_account", 0xe850, 24 }, // account_balance_wallet
        GlyphImageEntry { "ie_category", 0xe574, 24 }, // category
        GlyphImageEntry { "ie_date", 0xe878, 24 }, // event
        GlyphImageEntry { "ie_notes", 0xe26c, 24 }, // notes
        GlyphImageEntry { "ie_notification", 0xe7f4, 24 }, // notifications
        GlyphImageEntry { "ie_recurring", 0xe040, 24 }, // repeat
        GlyphImageEntry { "ie_recurring_until", 0xe916, 24 }, // date_range
        GlyphImageEntry { "dotted_loader_img", 0xe863, 46 }, // autorenew
        GlyphImageEntry { "account", 0xe84f, 24 }, // account_balance
        GlyphImageEntry { "account_mo", 0xe84f, 24 }, // account_balance
        GlyphImageEntry { "account_white", 0xe84f, 24, gfx::Color::white() }, // account_balance
        GlyphImageEntry { "reorderAccount", 0xe8fe, 24 }, // reorder
        GlyphImageEntry { "history", 0xe889, 24 }, // history
        // share, in the share prompt's own colour, the picture of its popup
        GlyphImageEntry { "fb_share_image", 0xe80d, 72, gfx::Color { 1, 135 / 255.0, 102 / 255.0, 1 } },
        GlyphImageEntry { "history_mo", 0xe889, 24 }, // history
        GlyphImageEntry { "themes", 0xe40a, 24 }, // palette
        GlyphImageEntry { "themes_mo", 0xe40a, 24 }, // palette
        GlyphImageEntry { "reports", 0xe85c, 24 }, // assessment
        GlyphImageEntry { "reports_mo", 0xe85c, 24 }, // assessment
        GlyphImageEntry { "security", 0xe899, 24 }, // lock_outline
        GlyphImageEntry { "security_mo", 0xe897, 24 }, // lock
        GlyphImageEntry { "utilities", 0xe869, 24 }, // build
        GlyphImageEntry { "utilities_mo", 0xe869, 24 }, // build
        GlyphImageEntry { "info", 0xe88f, 24 }, // info_outline
        GlyphImageEntry { "info_mo", 0xe88e, 24 }, // info
        GlyphImageEntry { "recent", 0xe192, 24 }, // access_time
        GlyphImageEntry { "recent_mo", 0xe192, 24 }, // access_time
        GlyphImageEntry { "rightArrow_mo", 0xe5cc, 24, std::nullopt, 14 }, // chevron_right, tinted by its row
        // The reports: the menu's row icons, the period arrows and steppers, and the expense and
        // income switch, which keeps its own red and green.
        GlyphImageEntry { "PieReportBlue_Reports", 0xe6c4, 24 }, // pie_chart
        GlyphImageEntry { "topincome", 0xe8e5, 24 }, // trending_up
        GlyphImageEntry { "topexpenses", 0xe8e3, 24 }, // trending_down
        GlyphImageEntry { "timelinereports", 0xe922, 24 }, // timeline
        GlyphImageEntry { "email", 0xe0be, 24 }, // email
        GlyphImageEntry { "upload", 0xe2c3, 24 }, // cloud_upload
        GlyphImageEntry { "prev_arrow", 0xe5cb, 28 }, // chevron_left
        GlyphImageEntry { "next_arrow", 0xe5cc, 28 }, // chevron_right
        GlyphImageEntry { "up", 0xe316, 24 }, // keyboard_arrow_up
        GlyphImageEntry { "down", 0xe313, 24 }, // keyboard_arrow_down
        GlyphImageEntry { "expense_report", 0xe15c, 20, gfx::Color { 1, 56 / 255.0, 17 / 255.0, 1 } }, // remove_circle
        GlyphImageEntry {
            "IncomeImg1", 0xe147, 20, gfx::Color { 22 / 255.0, 190 / 255.0, 36 / 255.0, 1 } }, // add_circle
        // The settings screens' row icons, drawn as templates in the accent colour.
        GlyphImageEntry { "accountoption", 0xe851, 24 }, // account_box
        GlyphImageEntry { "settings", 0xe8b8, 24 }, // settings
        GlyphImageEntry { "category", 0xe574, 24 }, // category
        GlyphImageEntry { "currency", 0xe227, 24 }, // attach_money
        GlyphImageEntry { "actransfer", 0xe8d4, 24 }, // swap_horiz
        GlyphImageEntry { "recurring", 0xe040, 24 }, // repeat
        // The row icons of the recurring lists: an income in green, an expense in red.
        GlyphImageEntry { "incomehistory", 0xe147, 24, gfx::Color { 0.25, 0.63, 0.06, 1 } }, // add_circle
        GlyphImageEntry { "expensehistory", 0xe15c, 24, gfx::Color { 0.86, 0.2, 0.2, 1 } }, // remove_circle
        GlyphImageEntry { "backup", 0xe864, 24 }, // backup
        GlyphImageEntry { "dashboard", 0xe871, 24 }, // dashboard
        GlyphImageEntry { "sound", 0xe050, 24 }, // volume_up
        GlyphImageEntry { "animation", 0xe71c, 24 }, // animation
        GlyphImageEntry { "alerts", 0xe7f7, 24 }, // notifications_active
        GlyphImageEntry { "support", 0xe8fd, 24 }, // help_outline
        GlyphImageEntry { "tick", 0xe8dc, 24 }, // thumb_up
        GlyphImageEntry { "about", 0xe88f, 24 }, // info_outline
        GlyphImageEntry { "upcoming_transaction", 0xe923, 24 }, // update
        GlyphImageEntry { "negative_balance", 0xe25c, 24 }, // money_off
        GlyphImageEntry { "cloudBackup", 0xe2c3, 24 }, // cloud_upload
        // The backup screens' own buttons: the e-mail backup, Backup Now in its circle, a restore.
        GlyphImageEntry { "backupEmail", 0xe0be, 48 }, // email
        GlyphImageEntry { "backupNow", 0xe2c3, 56 }, // cloud_upload
        GlyphImageEntry { "restoreBackup", 0xe2c0, 30 }, // cloud_download
        GlyphImageEntry { "passcodelock", 0xe897, 24 }, // lock
        GlyphImageEntry { "passcodelock_face", 0xe87c, 24 }, // face
        GlyphImageEntry { "passcodelock_touch", 0xe90d, 24 }, // fingerprint
        // The passcode lock's own buttons, in the accent colour of the light themes.
        GlyphImageEntry { "passcodeOff", 0xe898, 60, gfx::Color { 0.25, 0.63, 0.06, 1 } }, // lock_open
        GlyphImageEntry { "passCodeOn", 0xe897, 60, gfx::Color { 0.25, 0.63, 0.06, 1 } }, // lock
        GlyphImageEntry { "changePasscode", 0xe0da, 60, gfx::Color { 0.25, 0.63, 0.06, 1 } }, // vpn_key
        GlyphImageEntry { "Icon-60", 0xe850, 60, gfx::Color { 0.25, 0.63, 0.06, 1 } }, // account_balance_wallet
        GlyphImageEntry { "shortcutNewExpense", 0xe15d, 24 }, // remove_circle_outline
        GlyphImageEntry { "shortcutNewIncome", 0xe148, 24 }, // add_circle_outline
        GlyphImageEntry { "shortcutReport", 0xe85c, 24 }, // assessment
        GlyphImageEntry { "shortcutSearch", 0xe8b6, 24 }, // search
        GlyphImageEntry { "account_settings", 0xe8ef, 24 }, // view_list
        GlyphImageEntry { "add_btn", 0xe145, 24 }, // add
        GlyphImageEntry { "incomebtn", 0xe147, 60 }, // add_circle
        GlyphImageEntry { "expensebtn", 0xe15c, 60 }, // remove_circle
        // The category icons (see IncomeCategoryIconContainer and ExpenseCategoryIconContainer): i_ income only,
        // e_ expense only, c_ both. Templates, tinted by the cell that shows them.
        GlyphImageEntry { "i_contract", 0xea3e, 24 }, // history_edu
        GlyphImageEntry { "i_freelance", 0xe320, 24 }, // laptop_mac
        GlyphImageEntry { "i_interest", 0xeb58, 24 }, // percent
        GlyphImageEntry { "i_rental_income", 0xe73a, 24 }, // real_estate_agent
        GlyphImageEntry { "i_retirement_plan", 0xf21a, 24 }, // elderly
        GlyphImageEntry { "i_salary", 0xef63, 24 }, // payments
        GlyphImageEntry { "i_stock_options", 0xead4, 24 }, // candlestick_chart
        GlyphImageEntry { "i_stocks", 0xe6e1, 24 }, // show_chart
        GlyphImageEntry { "i_others", 0xe574, 24 }, // category
        GlyphImageEntry { "e_apparel", 0xea58, 24 }, // dry_cleaning
        GlyphImageEntry { "e_breakfast", 0xea54, 24 }, // breakfast_dining
        GlyphImageEntry { "e_coffee", 0xe541, 24 }, // local_cafe
        GlyphImageEntry { "e_fuel", 0xe546, 24 }, // local_gas_station
        GlyphImageEntry { "e_grocery", 0xe8cb, 24 }, // shopping_basket
        GlyphImageEntry { "e_insurance", 0xe8e8, 24 }, // verified_user
        GlyphImageEntry { "e_lightening", 0xea0b, 24 }, // bolt
        GlyphImageEntry { "e_lunch", 0xf1f4, 24 }, // bento
        GlyphImageEntry { "e_medical", 0xf109, 24 }, // medical_services
        GlyphImageEntry { "e_mobile_bill", 0xe32c, 24 }, // smartphone
        GlyphImageEntry { "e_flight", 0xe539, 24 }, // flight
        GlyphImageEntry { "e_vacation", 0xeb3e, 24 }, // beach_access
        GlyphImageEntry { "e_proj_mgmt", 0xe85d, 24 }, // assignment
        GlyphImageEntry { "e_shopping", 0xf1cc, 24 }, // shopping_bag
        GlyphImageEntry { "e_gift", 0xe8f6, 24 }, // card_giftcard
        GlyphImageEntry { "e_others", 0xe574, 24 }, // category
        GlyphImageEntry { "e_home_improvements", 0xf100, 24 }, // home_repair_service
        GlyphImageEntry { "e_paint_brush", 0xe3ae, 24 }, // brush
        GlyphImageEntry { "e_paint_box", 0xe40a, 24 }, // palette
        GlyphImageEntry { "e_vblog", 0xe04b, 24 }, // videocam
        GlyphImageEntry { "e_tree", 0xea63, 24 }, // park
        GlyphImageEntry { "e_trolly", 0xe8cc, 24 }, // shopping_cart
        GlyphImageEntry { "e_email", 0xe0be, 24 }, // email
        GlyphImageEntry { "e_battery", 0xe1a3, 24 }, // battery_charging_full
        GlyphImageEntry { "e_veggies", 0xea35, 24 }, // eco
        GlyphImageEntry { "c_backpack", 0xf19c, 24 }, // backpack
        GlyphImageEntry { "c_blush", 0xef4e, 24 }, // face_retouching_natural
        GlyphImageEntry { "c_book", 0xea19, 24 }, // menu_book
        GlyphImageEntry { "c_bus", 0xe530, 24 }, // directions_bus
        GlyphImageEntry { "c_cloth_hanger", 0xf19e, 24 }, // checkroom
        GlyphImageEntry { "c_doctor", 0xe548, 24 }, // local_hospital
        GlyphImageEntry { "c_flight", 0xe905, 24 }, // flight_takeoff
        GlyphImageEntry { "c_flower", 0xe545, 24 }, // local_florist
        GlyphImageEntry { "c_garden", 0xf089, 24 }, // yard
        GlyphImageEntry { "c_health", 0xeaa2, 24 }, // monitor_heart
        GlyphImageEntry { "c_knives", 0xe56c, 24 }, // restaurant
        GlyphImageEntry { "c_mop", 0xf0ff, 24 }, // cleaning_services
        GlyphImageEntry { "c_paper", 0xe873, 24 }, // description
        GlyphImageEntry { "c_pencil", 0xe3c9, 24 }, // edit
        GlyphImageEntry { "c_pill", 0xf033, 24 }, // medication
        GlyphImageEntry { "c_plant", 0xf205, 24 }, // grass
        GlyphImageEntry { "c_plate", 0xea57, 24 }, // dinner_dining
        GlyphImageEntry { "c_pot", 0xe7d3, 24 }, // soup_kitchen
        GlyphImageEntry { "c_ring", 0xead5, 24 }, // diamond
        GlyphImageEntry { "c_syringe", 0xe138, 24 }, // vaccines
        GlyphImageEntry { "c_train", 0xe570, 24 }, // train
        GlyphImageEntry { "c_vacation", 0xf235, 24 }, // luggage
        GlyphImageEntry { "c_watch", 0xe334, 24 }, // watch
        GlyphImageEntry { "c_burgers", 0xea61, 24 }, // lunch_dining
        GlyphImageEntry { "c_pizza", 0xe552, 24 }, // local_pizza
        GlyphImageEntry { "c_shawarma", 0xe842, 24 }, // kebab_dining
        GlyphImageEntry { "c_biscuits", 0xeaac, 24 }, // cookie
        GlyphImageEntry { "c_bread", 0xea53, 24 }, // bakery_dining
        GlyphImageEntry { "c_cakes", 0xe7e9, 24 }, // cake
        GlyphImageEntry { "c_curd", 0xf1f5, 24 }, // rice_bowl
        GlyphImageEntry { "c_eggs", 0xeacc, 24 }, // egg
        GlyphImageEntry { "c_snacks", 0xe57a, 24 }, // fastfood
        GlyphImageEntry { "c_salon", 0xe14e, 24 }, // content_cut
        GlyphImageEntry { "c_spa", 0xeb4c, 24 }, // spa
        GlyphImageEntry { "c_utensils", 0xf00c, 24 }, // flatware
        GlyphImageEntry { "category_icon_placeholder", 0xe3ad, 24 }, // broken_image: a category icon without a picture
        GlyphImageEntry { "Dropbox", 0xe2c2, 24 }, // cloud_queue
        GlyphImageEntry { "uploadArrow", 0xe2c3, 90 }, // cloud_upload
        GlyphImageEntry { "signout", 0xe879, 30 }, // exit_to_app
        GlyphImageEntry { "apps", 0xe5c3, 24 }, // apps
    };

    std::string_view glyphLookupName(std::string_view name)
    {
        constexpr std::string_view kSuffix = ".png";
        if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
            name.remove_suffix(kSuffix.size());
        return name;
    }

} // namespace

std::span<const GlyphImageEntry> glyphImageTable()
{
    return kGlyphImages;
}

const GlyphImageEntry* findGlyphImage(std::string_view name)
{
    name = glyphLookupName(name);
    auto it = std::find_if(
        kGlyphImages.begin(), kGlyphImages.end(), [&](const GlyphImageEntry& e) { return e.name == name; });
    return it == kGlyphImages.end() ? nullptr : &*it;
}

} // namespace ui
