#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace QVX {

class IFileSystem;
class CResourceManager;

// One loaded data file, shared through the resource cache, which counts its holders.
class IResource {
public:
    IResource() = default;
    virtual ~IResource();
    IResource(const IResource&) = delete;
    IResource& operator=(const IResource&) = delete;

    // Remembers the path and reads the whole file; false when it was not found.
    virtual bool Load(IFileSystem& fs, const std::string& path);

    int GetRefCount() const { return m_refCount; }
    // The file's bytes; null before loading and once a texture has been decoded.
    const uint8_t* GetData() const { return m_data.get(); }
    int32_t GetSize() const { return m_size; }
    void FreeData();
    const std::string& GetName() const { return m_name; }
    const std::string& GetPath() const { return m_path; }

private:
    friend class CResourceManager;

    int32_t m_refCount = 0;
    std::unique_ptr<uint8_t[]> m_data;
    int32_t m_size = 0;
    std::string m_name;
    std::string m_path;
};

}  // namespace QVX
