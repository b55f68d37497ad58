#pragma once

#include <functional>

class QObject;

namespace tickwell {

// Collects the groups of fields that an observable object changed and reports them together,
// once per turn of the owner's event loop.
class CoalescedChanges {
public:
    using Report = std::function<void(unsigned groups)>;

    // `owner` holds this object; the report is dropped when the owner is gone.
    CoalescedChanges(QObject& owner, Report report);

    void mark(unsigned groups);

private:
    QObject& owner_;
    Report report_;
    unsigned pending_ = 0;
};

}  // namespace tickwell
