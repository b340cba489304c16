#include "store/VXCurrencyList.h"

#include <algorithm>

#include "platform/base/NoDestructor.h"

namespace {

// Every currency but the US Dollar, which always leads the table. Name, symbol, code, locale id.
const CurrencyRecord kCurrencies[] = {
    { "Afrikaans (South Africa)", "ZAR", "ZAR", "af_ZA" },
    { "Albenian Lek", "ALL", "ALL", "sq_AL" },
    { "Argentine Peso", "AR$", "ARS", "es_ar" },
    { "Armenian Dram", "AMD", "AMD", "hy_AM" },
    { "Australian Dollar", "AU$", "AUD", "en_AU" },
    { "Austrian Schilling", "öS", "ATS", "de_AT" },
    { "Azerbaijani Manat", "AZN", "AZN", "az_Latn_AZ" },
    { "Bahraini Dinar", "BD", "BHD", "ar_BH" },
    { "Bangladeshi Taka", "Tk", "BDT", "bl_BD" },
    { "Belarusian Ruble", "BYR", "BYR", "be_BY" },
    { "Belgian Franc", "BEF", "BEF", "en_BE" },
    { "Bolivian Boliviano", "$b", "BOB", "es_BO" },
    { "Bosnia-Herzegovina Convertible Mark", "BAM", "BAM", "bs_BA" },
    { "Brazilian Real", "R$", "BRL", "pt_BR" },
    { "British Pound Sterling", "£", "GBP", "en_GB" },
    { "Brunei Dollar", "BN$", "BND", "ms_BN" },
    { "Bulgarian Lev", "BGN", "BGN", "bg_BG" },
    { "Burmese Kyat", "BUK", "BUK", "en_MM" },
    { "CFP Franc", "XPF", "XPF", "fr_FR" },
    { "Cambodian Riel", "KHR", "KHR", "km_KH" },
    { "Canadian Dollar", "CA$", "CAD", "en_CA" },
    { "Chilean Peso", "CL$", "CLP", "es_CL" },
    { "Chinese Yuan Renminbi", "CN㍐", "CNY", "zh_CN" },
    { "Colombian Peso", "CO$", "COP", "es_CO" },
    { "Costa Rican Colón", "₡", "CRC", "es_CR" },
    { "Croatian Kuna", "kn", "HRK", "hr_HR" },
    { "Cypriot Pound", "CY£", "CYP", "el_CY" },
    { "Czech Republic Koruna", "Kč", "CZK", "cz_CZ" },
    { "Danish Krone", "DKK", "DKK", "da_DK" },
    { "Deutsche Mark", "DEM", "DEM", "de_DE" },
    { "Dutch guilder", "NLG", "NLG", "nl_NL" },
    { "Egyptian Pound", "EG£", "EGP", "ar_EG" },
    { "Estonian Kroon", "Ekr", "EEK", "et_EE" },
    { "Euro", "€", "EUR", "de_DE" },
    { "Finnish Markka", "FIM", "FIM", "fi_FI" },
    { "French (Central African Republic)", "XAF", "XAF", "fr_CF" },
    { "Georgian Lari", "GEL", "GEL", "ka_GE" },
    { "Ghanaian Cedi", "GH₵", "GHS", "ak-GH" },
    { "Greek Drachma", "GRD", "GRD", "el_GR" },
    { "Guatemalan Quetzal", "GTQ", "GTQ", "es_GT" },
    { "Hong Kong Dollar", "HK$", "HKD", "zh_HK" },
    { "Hungarian Forint", "Ft", "HUF", "hu_HU" },
    { "Icelandic Króna", "Ikr", "ISK", "is_IS" },
    { "Indian Rupee", "₹", "INR", "en_in" },
    { "Indonesian Rupiah", "Rp", "IDR", "in_ID" },
    { "Iranian Rial", "﷼", "IRR", "en_IR" },
    { "Iraqi Dinar", "IQD", "IQD", "ar_IQ" },
    { "Irish Pound", "IEP", "IEP", "ga_IE" },
    { "Israeli New Sheqel", "₪", "ILS", "iw_IL" },
    { "Italian Lira", "ITL", "ITL", "it_IT" },
    { "Jamaican Dollar", "$", "JMD", "en_JM" },
    { "Japanese Yen", "¥", "JPY", "ja_JP" },
    { "Jordanian Dinar", "JD", "JOD", "ar_JO" },
    { "Kazakhstan Tenge", "KZT", "KZT", "kk_KZ" },
    { "Kenyan Shilling", "KSh", "KES", "sw_KE" },
    { "Kuwaiti Dinar", "KD", "KWD", "ar_KW" },
    { "Latvian Lats", "Ls", "LVL", "lv_LV" },
    { "Lingala (Central African Republic)", "XAF", "XAF", "ln_CF" },
    { "Lithuanian Litas", "Lt", "LTL", "lt_LT" },
    { "Luxembourgish Franc", "LUF", "LUF", "fr_LU" },
    { "Macedonian Denar", "MKD", "MKD", "mk_MK" },
    { "Malaysian Ringgit", "RM", "MYR", "ms_MY" },
    { "Maldivian Rufiyaa", "MVR", "MVR", "en_MV" },
    { "Maltese Lira", "Lm", "MTL", "mt_MT" },
    { "Mauritian Rupee", "MURs", "MUR", "en_MR" },
    { "Mexican Peso", "MX$", "MXN", "es_MX" },
    { "Moldovan Leu", "MDL", "MDL", "ro_MD" },
    { "Monegasque Franc", "MCF", "MCF", "fr_MC" },
    { "Mongolian Tugrik", "₮", "MNT", "mn_MN" },
    { "Moroccan Dirham", "MAD", "MAD", "ar_MA" },
    { "Nepalese Rupee", "NPRs", "NPR", "ne_NP" },
    { "New Taiwan Dollar", "NT$", "TWD", "zh_TW" },
    { "New Zealand Dollar", "NZ$", "NZD", "en_NZ" },
    { "Nigerian Naira", "₦", "NGN", "ig_NG" },
    { "Norwegian Krone", "Nkr", "NOK", "no_NO" },
    { "Omani Rial", "OMR", "OMR", "ar_OM" },
    { "Pakistani Rupee", "PKRs", "PKR", "ur_PK" },
    { "Philippine Peso", "₱", "PHP", "en_PH" },
    { "Polish Zloty", "Zł", "PLN", "pl_PL" },
    { "Portuguese Escudo", "PTE", "PTE", "pt_PT" },
    { "Qatari Rial", "QR", "QAR", "ar_QA" },
    { "Romanian Leu", "RN", "RON", "ro_RO" },
    { "Russian Ruble", "RUB", "RUB", "ru_RU" },
    { "Sango (Central African Republic)", "XAF", "XAF", "sg_CF" },
    { "Saudi Riyal", "SR", "SAR", "ar_SA" },
    { "Serbian Dinar", "RSD", "RSD", "sr_Cyrl_RS" },
    { "Singapore Dollar", "S$", "SGD", "zh_SG" },
    { "Slovak Koruna", "Sk", "SKK", "sk_SK" },
    { "Sol", "S/.", "PEN", "es_PE" },
    { "South African Rand", "R", "ZAR", "en_ZA" },
    { "South Korean Won", "₩", "KRW", "ko_KR" },
    { "Spanish Peseta", "ESP", "ESP", "es_ES" },
    { "Sri Lanka Rupee", "SLRs", "LKR", "ta_LK" },
    { "Suriname", "$", "SRD", "nl_SR" },
    { "Swedish Krona", "Skr", "SEK", "sv_SE" },
    { "Swiss Franc", "CHF", "CHF", "de_CH" },
    { "Thai Baht", "฿", "THB", "th_TH" },
    { "Trinidad & Tobago", "TT$", "TTD", "en_TT" },
    { "Turkish Lira", "TL", "TRY", "tr_TR" },
    { "Turkmenistan manat", "T", "TMT", "tk_Latn_TM" },
    { "UAE Dirhams", "AED", "AED", "ar_AE" },
    { "Ukrainian Hryvnia", "₴", "UAH", "uk_UA" },
    { "Uruguayan Peso", "$U", "UYU", "es_UY" },
    { "Uzbekistan Som", "UZS", "UZS", "uz_UZ" },
    { "Venezuelan Bolivar", "Bs", "VEF", "es_VE" },
    { "Vietnamese Dong", "₫", "VND", "vi_VN" },
    { "Yemeni Rial", "YER", "YER", "en_YE" },
    { "Zulu (South Africa)", "R", "R", "zu_ZA" },
};

const CurrencyRecord kUSDollar { "US Dollar", "$", "USD", "en_US" };

} // namespace

VXCurrencyList& VXCurrencyList::sharedManager()
{
    static base::NoDestructor<VXCurrencyList> list;
    return *list;
}

VXCurrencyList::VXCurrencyList()
{
    std::vector<CurrencyRecord> sorted(std::begin(kCurrencies), std::end(kCurrencies));
    // Plain byte order, no locale rules: "CFP Franc" sorts before "Cambodian Riel".
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const CurrencyRecord& a, const CurrencyRecord& b) { return a.CurrencyName < b.CurrencyName; });
    records_.reserve(sorted.size() + 1);
    records_.push_back(kUSDollar);
    records_.insert(records_.end(), sorted.begin(), sorted.end());
}

std::optional<CurrencyRecord> VXCurrencyList::getCurrencyRecForCode(std::string_view code) const
{
    if (auto row = rowForCode(records_, code))
        return records_[*row];
    return std::nullopt;
}

std::optional<std::size_t> VXCurrencyList::rowForCode(const std::vector<CurrencyRecord>& list, std::string_view code)
{
    auto found = std::find_if(
        list.begin(), list.end(), [&](const CurrencyRecord& record) { return record.CurrencyCode == code; });
    if (found == list.end())
        return std::nullopt;
    return std::size_t(found - list.begin());
}
