#include "history/VlxCQueue.h"

#include <cassert>

VlxCQueue::VlxCQueue(int size)
    : queueSize_(size)
    , queue_(static_cast<std::size_t>(size) + 1)
{
    assert(size >= 1);
}

bool VlxCQueue::insert(std::shared_ptr<data::Object> row)
{
    std::lock_guard lock(mutex_);
    if (next(rear_) == front_)
        removeLocked();
    queue_[static_cast<std::size_t>(rear_)] = std::move(row);
    rear_ = next(rear_);
    return true;
}

std::shared_ptr<data::Object> VlxCQueue::remove()
{
    std::lock_guard lock(mutex_);
    return removeLocked();
}

std::shared_ptr<data::Object> VlxCQueue::removeLocked()
{
    if (front_ == rear_)
        return nullptr;
    // The slot lets go of the element at once, so a removed row is not kept alive.
    auto row = std::move(queue_[static_cast<std::size_t>(front_)]);
    queue_[static_cast<std::size_t>(front_)].reset();
    front_ = next(front_);
    return row;
}

std::vector<std::shared_ptr<data::Object>> VlxCQueue::getAll() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<data::Object>> rows;
    for (int position = front_; position != rear_; position = next(position)) {
        const auto& row = queue_[static_cast<std::size_t>(position)];
        if (row && !row->isDeleted())
            rows.push_back(row);
    }
    return rows;
}

int VlxCQueue::end() const
{
    std::lock_guard lock(mutex_);
    return rear_;
}
