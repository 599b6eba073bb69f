// The editor's workspace: the kit's pictures, palettes, folders and sample
// adventure with the torvgame and setup programs, laid out in one folder in
// which the author works. Laying it out again brings the kit's own files up
// to date and never touches a file the author made or changed.
#pragma once

#include <string>
#include <vector>

namespace kit {

// What the workspace remembers of the kit's files: each one's content hash
// as the kit last wrote it. A file whose content still has that hash is the
// kit's; any other content is the author's.
constexpr const char* kWorkspaceManifest = ".kit-files";

struct WorkspaceLayout {
    std::vector<std::string> written;  // kit files new or brought up to date
    std::vector<std::string> kept;     // kit files the author changed, left alone
};

// Lays out the workspace from a written kit folder (every file of it but
// the game's start.zvd) and the two programs. A kit file is written where
// it is missing, where it still holds what the kit wrote last time, or
// where it already holds the new content; every other file stays as it is.
// Empty rosters are made when missing, for Test Map's guild. Files are
// replaced whole (written beside and renamed); while they are, the manifest
// counts both their old and their new content as the kit's, so a layout
// that stops half way is finished by the next. Throws when a file cannot be
// written.
WorkspaceLayout write_workspace(const std::string& kit_dir, const std::string& workspace,
                                const std::string& torvgame, const std::string& setup);

// FNV-1a, 64 bits: tells one content from another.
unsigned long long content_hash(const std::vector<unsigned char>& bytes);

}  // namespace kit
