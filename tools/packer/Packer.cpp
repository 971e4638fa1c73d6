// packer pack <folder>... <output> [--skip <relative path>]...   builds a pack of every file under the
//                                                                folders; a path in several comes from the first
// packer list <pack>                                              prints each entry: offset, size, path
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/PackWriter.h"
#include "core/ResourcePack.h"

namespace {

// Builds a pack file from folders, or prints what a pack holds, as the command line asks. The
// arguments are sorted out in main, which hands them to Pack or List; Pack fills a CPackWriter and
// then writes it out, while List opens a CResourcePack and walks its index. The exit code is 0 on
// success, 1 when the work itself fails and 2 when the arguments do not fit.
int Usage() {
    std::fprintf(stderr,
                 "usage: packer pack <folder>... <output> [--skip <relative path>]...\n"
                 "       packer list <pack>\n");
    return 2;
}

int Pack(const std::vector<std::string>& folders, const std::string& output, const std::set<std::string>& skip) {
    QVX::CPackWriter writer;
    std::string error;
    // Folders go in as ordered on the command line, since that order settles which copy of a
    // shared path is kept. The first folder that fails ends the run before WriteTo is reached.
    for (const std::string& folder : folders) {
        if (!writer.AddFolder(folder, error, skip)) {
            std::fprintf(stderr, "packer: %s\n", error.c_str());
            return 1;
        }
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
    // A pack that cannot be opened and one that is refused get different messages but the same
    // exit code; only Opened goes on to the listing.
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
        std::vector<std::string> paths;
        std::set<std::string> skip;
        // --skip may stand anywhere and takes the next argument as its value: "pack a b --skip x
        // out" gives the paths a, b, out and the skip x.
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] != "--skip") {
                paths.push_back(args[i]);
                continue;
            }
            if (++i >= args.size()) return Usage();
            skip.insert(args[i]);
        }
        // The earlier size check also counts skips, so "pack a --skip b" gets this far with a
        // single path. One folder and the output are the least that will do.
        if (paths.size() < 2) return Usage();
        // The last plain path is the output; it must be removed so that it is not packed as a
        // folder.
        const std::string output = paths.back();
        paths.pop_back();
        return Pack(paths, output, skip);
    }
    return Usage();
}
