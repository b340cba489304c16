#pragma once

#include <string>

// What the newsletter record says about the user's device and place.
class CommonInfo {
public:
    // Now as "yyyy-MM-dd HH:mm:ss.SSS".
    std::string get_last_seen_date() const;
    // The current locale's country, named in the current locale; the bare code when it has no name.
    std::string get_country_name_() const;
};
