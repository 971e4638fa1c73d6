#pragma once
#include <cstdint>
#include <string>

namespace QVX::platform {

// Where a video clip reads its Ogg bytes from. The clip owns its source and calls it from the
// decoding thread only, after creation.
class TheoraDataSource {
public:
    virtual ~TheoraDataSource() = default;
    // Copies up to `bytes` bytes into out and moves on; the count copied, 0 at the end.
    virtual int Read(void* out, int bytes) = 0;
    // For messages; may be empty.
    virtual std::string GetName() = 0;
    // The next read starts at the position (at most the size).
    virtual void Seek(uint64_t position) = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t Tell() = 0;
};

}  // namespace QVX::platform
