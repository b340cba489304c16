#include "interface/RelayHolder.h"

RelayHolder::RelayHolder(std::shared_ptr<void> relay)
    : relay_(std::move(relay))
{
    setHidden(true);
    setUserInteractionEnabled(false);
}

void RelayHolder::keepWith(ui::View& view, std::shared_ptr<void> relay)
{
    view.addSubview(std::make_shared<RelayHolder>(std::move(relay)));
}
