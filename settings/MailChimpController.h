#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/NoDestructor.h"
#include "platform/base/Status.h"

#include "settings/MailChimpData.h"

// Subscribes the user to the product's newsletter list and keeps the subscriber's last-seen date
// there up to date, through the newsletter service's "lists/subscribe" method. The service's API
// key, list identifier and address are settings (services::ServiceSettings), empty unless the
// build or the user supplies them; without a key and a list the service counts as not configured
// and nothing is sent. Subscriptions use the list's double opt-in: the service mails the address
// a confirmation first. Requests are built on the main thread and sent in the background; their
// completions run on the main thread.
class MailChimpController {
public:
    // Called with ok when the service took the address, else why not: the service is not set up
    // (Unavailable), could not be reached, or answered that it did not take the address (Refused).
    using Completion = std::function<void(const base::Status& subscribed)>;

    static MailChimpController& instance();

    // Checks that the newsletter client has its key; logs when it has none.
    void setMailChimpApiKey();
    // Whether a key and a list are set, so that a subscription can be sent.
    static bool isConfigured();

    void registerMailChimp(MailChimpData data, Completion completion);
    // Missing fields become empty texts (every field of ours is already a text).
    void changeNilValues(MailChimpData& data);
    void fill_merge_vars_dictionary(const MailChimpData& data);

    // At a launch of a registered user: sends the stored record again with a fresh last-seen
    // date, at most once every four days.
    void update_last_seen_date();
    bool canUpdateLastSeenDate() const;

    // The parameters of the last request built (tests).
    const nlohmann::json& emailSubsDict() const { return emailSubsDict_; }

private:
    friend class base::NoDestructor<MailChimpController>; // made once, by instance()
    MailChimpController();

    nlohmann::json emailSubsDict_;
    std::map<std::string, std::string> mergeVarsDict_;
};
