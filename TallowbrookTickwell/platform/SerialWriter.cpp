#include "platform/SerialWriter.hpp"

namespace tickwell {

void SerialWriter::write(Write write) {
    const std::uint64_t generation = latest_.fetch_add(1) + 1;
    queue_.async([this, generation, write = std::move(write)] {
        if (latest_.load() == generation) write();
    });
}

void SerialWriter::writeNow(FunctionRef<void()> write) {
    latest_.fetch_add(1);
    queue_.sync([] {});
    write();
}

}  // namespace tickwell
