#include "platform/NamedThread.hpp"

#include <pthread.h>

namespace tickwell {

namespace {

constexpr std::size_t osNameLimit = 15;  // bytes, without the terminating zero

}  // namespace

std::string NamedThread::osName(const std::string& label) {
    if (label.size() <= osNameLimit) return label;
    std::size_t cut = osNameLimit;
    // Back off continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) --cut;
    return label.substr(0, cut);
}

NamedThread::NamedThread(std::string label, Body body)
    : label_(std::move(label)),
      thread_([name = osName(label_), body = std::move(body)](std::stop_token stop) {
          pthread_setname_np(pthread_self(), name.c_str());
          body(std::move(stop));
      }) {}

}  // namespace tickwell
