#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/TheoraDataSource.h"

namespace QVX::stratum::ui {

// A whole video file held in memory, handed to the playback layer, which reads it on its worker.
class TheoraMemoryDataSource : public platform::TheoraDataSource {
public:
    // Takes the bytes; the name is only for messages.
    TheoraMemoryDataSource(std::unique_ptr<uint8_t[]> data, uint32_t size, std::string name = {});

    // The rest of the data at most; 0 at or past the end.
    int Read(void* out, int bytes) override;
    std::string GetName() override { return m_name; }
    // Clamped to the size, so a later read never starts beyond the data.
    void Seek(uint64_t position) override;
    uint64_t GetSize() override { return m_size; }
    uint64_t Tell() override { return m_position; }

private:
    uint32_t m_size;
    uint32_t m_position = 0;
    std::unique_ptr<uint8_t[]> m_data;
    std::string m_name;
};

}  // namespace QVX::stratum::ui
