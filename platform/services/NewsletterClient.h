#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/base/Status.h"

namespace services {

// The answer of the newsletter service to one API method: the raw body and whether a transport
// or HTTP error stopped it.
struct NewsletterAnswer {
    base::Status status;
    std::string data;
};

// A client of the newsletter service's API: calls a named method (such as "lists/subscribe")
// with a JSON object of parameters, to which it adds the API key. The key comes from
// ServiceSettings::NewsletterApiKey ("<32 hex digits>-<data centre>"); the service address from
// ServiceSettings::NewsletterUrl or, when that is unset, from the key's data centre. The key
// travels only in the request body and never appears in a message. Any thread.
class NewsletterClient {
public:
    // Blocking form. Fails without a request when no usable key is set.
    static NewsletterAnswer callAndWait(const std::string& method, const std::string& parametersJson);
    // Runs callAndWait() in the background; `completion` is called on the main queue.
    static void call(std::string method, std::string parametersJson, std::function<void(NewsletterAnswer)> completion);

    // Subscribes `email` to the configured list with `mergeFields` (double opt-in off, existing
    // subscribers updated). Success means the answer is an object whose "email" is a text.
    static base::Status subscribeAndWait(
        const std::string& email, const std::map<std::string, std::string>& mergeFields);
};

} // namespace services
