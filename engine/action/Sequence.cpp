#include "engine/action/Sequence.h"

namespace engine {

Sequence* Sequence::createWithActions(const std::vector<Action*>& parts) {
    return createAutoreleased<Sequence>(parts);
}

bool Sequence::init(const std::vector<Action*>& parts) {
    for (Action* part : parts) {
        if (part) {
            parts_.emplace_back(part);
        }
    }
    return true;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    startPart(0);
}

void Sequence::startPart(std::size_t index) {
    current_ = index;
    if (current_ < parts_.size()) {
        parts_[current_]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    if (!done_ && current_ < parts_.size()) {
        parts_[current_]->stop();
    }
    Action::stop();
}

double Sequence::advance(double dt) {
    if (done_) {
        return dt;
    }
    const unsigned run = getRunId();
    double remaining = dt;
    while (current_ < parts_.size()) {
        Action* part = parts_[current_].get();
        remaining = part->advance(remaining);
        if (getRunId() != run || !part->isDone()) {
            return 0;
        }
        part->stop();
        startPart(current_ + 1);
    }
    done_ = true;
    return remaining;
}

Sequence* Sequence::clone() const {
    std::vector<Action*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) {
        copies.push_back(part->clone());
    }
    return createWithActions(copies);
}

}  // namespace engine
