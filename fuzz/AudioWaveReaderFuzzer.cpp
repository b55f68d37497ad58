#include <cstdint>
#include <cstdlib>
#include <span>

#include "MemoryFile.hpp"
#include "waves/AudioWaveReader.hpp"

using namespace tickwell;

// Damaged or hostile WAV files: refused with a failure or read, never a crash; what is read is
// a sane wave placed at its broadcast-wave time when it has one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::MemoryFile file;
    file.write(std::span(data, size));
    const auto reference = AudioWaveReader::timeReference(file.path());
    try {
        const AudioWave wave = AudioWaveReader::read(file.path(), true, 0);
        if (!wave.isSane() || wave.take.start != reference.value_or(0)) std::abort();
    } catch (const AudioWaveReader::Failure&) {
    }
    return 0;
}
