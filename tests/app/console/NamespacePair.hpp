#pragma once

#include <optional>
#include <string>

namespace tickwell::testkit {

// Two network namespaces made for one test and removed after it, joined by a veth pair; no
// traffic can leave them. The console side has the interface "lv1" (10.77.0.1, fe80::c). The
// host side has the bridge "br0" (alias "Stage network"; 10.77.0.2, fe80::b) with the other end
// as its port, and further bridges to choose from: "br9" (10.79.0.1), "br10" (10.80.0.1, then
// 10.80.0.2), "br6" (IPv6 only) and "brdown" (10.81.0.1, down), plus the veth "p9b" (10.79.0.9)
// that is neither physical nor a bridge.
class NamespacePair {
public:
    // Absent, with the reason in `failure`, where namespaces cannot be made (no root, no iproute2).
    static std::optional<NamespacePair> make(std::string& failure);

    NamespacePair(NamespacePair&& other) noexcept;
    NamespacePair& operator=(NamespacePair&&) = delete;
    ~NamespacePair();

    const std::string& consoleSide() const { return consoleSide_; }
    const std::string& hostSide() const { return hostSide_; }

    // Runs `command` with the shell; its output when it fails.
    static std::optional<std::string> failureOf(const std::string& command);

private:
    NamespacePair(std::string consoleSide, std::string hostSide);
    std::string consoleSide_;
    std::string hostSide_;
};

// Moves the calling thread into a named network namespace; sockets made on it there stay there.
bool enterNamespace(const std::string& name);

}  // namespace tickwell::testkit
