#include "ui/TheoraMemoryDataSource.h"

#include <algorithm>
#include <cstring>

namespace QVX::stratum::ui {

TheoraMemoryDataSource::TheoraMemoryDataSource(std::unique_ptr<uint8_t[]> data, uint32_t size, std::string name)
    : m_size(data ? size : 0), m_data(std::move(data)), m_name(std::move(name)) {}

int TheoraMemoryDataSource::Read(void* out, int bytes) {
    // The position never passes the size (Seek clamps), so the rest cannot wrap around.
    if (bytes <= 0 || !out || m_position >= m_size) return 0;
    const uint32_t count = std::min<uint32_t>(uint32_t(bytes), m_size - m_position);
    std::memcpy(out, m_data.get() + m_position, count);
    m_position += count;
    return int(count);
}

void TheoraMemoryDataSource::Seek(uint64_t position) { m_position = uint32_t(std::min<uint64_t>(position, m_size)); }

}  // namespace QVX::stratum::ui
