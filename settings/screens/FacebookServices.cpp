#include "settings/screens/FacebookServices.h"

#include "platform/base/Log.h"
#include "platform/services/UrlOpener.h"

#include "settings/screens/AboutViewCtrl.h"

FacebookServices::FacebookServices()
    : contUrl_(AboutViewCtrl::kProductPage)
    , contDesc_(kShareDescription)
{
}

bool FacebookServices::shareFacebook()
{
    auto status = services::UrlOpener::shareLink(contUrl_);
    if (!status.isOk())
        base::log("The share page could not be opened: " + status.message());
    return status.isOk();
}

bool FacebookServices::shareFacebookFromInfoView()
{
    return shareFacebook();
}
