#include "kit/workspace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace kit {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;
// Each kit file's contents that count as the kit's: one, or while a layout
// runs both the old and the new.
using Manifest = std::map<std::string, std::set<unsigned long long>>;

struct KitFile {
    std::string name;  // relative, with '/'
    fs::path source;
    fs::perms perms;
};

bool read_bytes(const fs::path& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// The file written beside its place and renamed over it, so that the place
// holds the old content or the new, never a part.
void replace_file(const fs::path& path, const Bytes& bytes, fs::perms perms) {
    fs::create_directories(path.parent_path());
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".kit-new";
    const fs::path temp = path.parent_path() / hidden;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    fs::permissions(temp, perms);
    fs::rename(temp, path);
}

Manifest read_manifest(const fs::path& path) {
    Manifest m;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string hash, name;
        if (!(fields >> hash) || !std::getline(fields >> std::ws, name) || name.empty()) continue;
        try {
            m[name].insert(std::stoull(hash, nullptr, 16));
        } catch (const std::exception&) {
            // a damaged line names no file of the kit's
        }
    }
    return m;
}

std::string manifest_text(const Manifest& m) {
    std::string text;
    char hash[24];
    for (const auto& [name, values] : m)
        for (unsigned long long value : values) {
            std::snprintf(hash, sizeof hash, "%016llx", value);
            text += std::string(hash) + " " + name + "\n";
        }
    return text;
}

std::vector<KitFile> kit_files(const fs::path& kit, const std::string& torvgame, const std::string& setup) {
    constexpr fs::perms data = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    constexpr fs::perms program = data | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    std::vector<KitFile> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kit)) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), kit).generic_string();
        if (name == "start.zvd") continue;  // the game's, written by Build Game
        files.push_back({name, e.path(), data});
    }
    files.push_back({"torvgame", torvgame, program});
    files.push_back({"setup", setup, program});
    return files;
}

}  // namespace

unsigned long long content_hash(const Bytes& bytes) {
    unsigned long long h = 14695981039346656037ull;
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}


namespace {

void write_manifest(const fs::path& workspace, const Manifest& m) {
    const std::string text = manifest_text(m);
    replace_file(workspace / kWorkspaceManifest, Bytes(text.begin(), text.end()),
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace

WorkspaceLayout write_workspace(const std::string& kit_dir, const std::string& workspace_dir,
                                const std::string& torvgame, const std::string& setup) {
    const fs::path kit(kit_dir), workspace(workspace_dir);
    if (!fs::is_directory(kit)) throw std::runtime_error("no kit in " + kit_dir);
    fs::create_directories(workspace);
    const Manifest before = read_manifest(workspace / kWorkspaceManifest);
    WorkspaceLayout layout;

    // Which files are the kit's to write: missing, holding content the kit
    // wrote, or holding the new content already.
    struct Pending {
        fs::path target;
        Bytes bytes;
        unsigned long long hash;
        fs::perms perms;
    };
    std::vector<std::pair<std::string, Pending>> pending;
    for (const KitFile& f : kit_files(kit, torvgame, setup)) {
        Pending p{workspace / f.name, {}, 0, f.perms};
        if (!read_bytes(f.source, p.bytes)) throw std::runtime_error("cannot read " + f.source.string());
        p.hash = content_hash(p.bytes);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(p.target, ec);
        bool ours = !fs::exists(status);
        if (!ours && fs::is_regular_file(status)) {
            Bytes old;
            if (read_bytes(p.target, old)) {
                const unsigned long long old_hash = content_hash(old);
                const auto known = before.find(f.name);
                ours = old_hash == p.hash || (known != before.end() && known->second.count(old_hash));
            }
        }
        if (ours)
            pending.emplace_back(f.name, std::move(p));
        else
            layout.kept.push_back(f.name);
    }

    // While the files are replaced both contents count as the kit's, so a
    // layout that stops half way is finished by the next.
    Manifest during = before, after;
    for (const auto& [name, p] : pending) {
        during[name].insert(p.hash);
        after[name] = {p.hash};
    }
    // A file the kit no longer brings stays the kit's while it is unchanged.
    for (const auto& [name, hashes] : before) {
        if (after.count(name)) continue;
        Bytes old;
        if (read_bytes(workspace / name, old) && hashes.count(content_hash(old))) after[name] = {content_hash(old)};
    }
    write_manifest(workspace, during);
    for (const auto& [name, p] : pending) {
        replace_file(p.target, p.bytes, p.perms);
        layout.written.push_back(name);
    }
    for (const char* folder : {"pics", "newdpics", "sound"}) fs::create_directories(workspace / folder);
    for (const char* roster : {"roster.chr", "roster.par"})
        if (!fs::exists(workspace / roster)) std::ofstream(workspace / roster, std::ios::binary);
    write_manifest(workspace, after);
    return layout;
}

}  // namespace kit
