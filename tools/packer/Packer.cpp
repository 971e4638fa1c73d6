// packer pack <folder> <output> [--skip <relative path>]...   builds a pack of every file under the folder
// packer list <pack>                                           prints each entry: offset, size, path
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/PackWriter.h"
#include "core/ResourcePack.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: packer pack <folder> <output> [--skip <relative path>]...\n"
                 "       packer list <pack>\n");
    return 2;
}

int Pack(const std::string& folder, const std::string& output, const std::set<std::string>& skip) {
    QVX::CPackWriter writer;
    std::string error;
    if (!writer.AddFolder(folder, error, skip)) {
        std::fprintf(stderr, "packer: %s\n", error.c_str());
        return 1;
    }
    if (!writer.WriteTo(output, error)) {
        std::fprintf(stderr, "packer: %s\n", error.c_str());
        return 1;
    }
    std::printf("packer: %zu files into %s\n", writer.GetFileCount(), output.c_str());
    return 0;
}

int List(const std::string& path) {
    QVX::CResourcePack pack;
    switch (pack.Open(path)) {
        case QVX::CResourcePack::EOpenResult::Missing:
            std::fprintf(stderr, "packer: cannot open %s\n", path.c_str());
            return 1;
        case QVX::CResourcePack::EOpenResult::Refused:
            std::fprintf(stderr, "packer: %s is not a usable pack\n", path.c_str());
            return 1;
        case QVX::CResourcePack::EOpenResult::Opened: break;
    }
    for (const auto& [name, entry] : pack.Index())
        std::printf("%10u %10u %s\n", entry.offset, entry.size, name.c_str());
    for (const auto& [folder, files] : pack.Directories())
        std::printf("folder %s: %zu entries\n", folder.c_str(), files.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() >= 3 && args[0] == "pack") {
        std::set<std::string> skip;
        for (size_t i = 3; i < args.size(); i += 2) {
            if (args[i] != "--skip" || i + 1 >= args.size()) return Usage();
            skip.insert(args[i + 1]);
        }
        return Pack(args[1], args[2], skip);
    }
    return Usage();
}
