/*
 * Takes paths apart, joins them and searches for files, working on text and asking the platform
 * for the current folder, the environment and what exists. path_absolute reduces a path to a drive
 * and a list of components, which descend builds. path_search tries the name itself, then the
 * directories that search_directories gathers, and returns absolute paths; path_fopen opens its
 * result. The source directories are one shared list, handed out by reference, so a caller's
 * change affects later searches.
 */
#include "debugger/shell/language/lexer/paths.h"

#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/program.h"
#include "platform/text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kCurrentDrive = "c:";

std::string_view drive_of(std::string_view path)
{
    return path.size() >= 2 && is_letter(path[0]) && path[1] == ':' ? path.substr(0, 2) : std::string_view();
}

std::string_view without_dot(std::string_view extension)
{
    return extension.substr(extension.starts_with('.') ? 1 : 0);
}

// Follows the components of a path down from the folders that are already there.
void descend(std::vector<std::string_view>& folders, std::string_view path)
{
    // The folders are views into the path, whose text must therefore outlive them. A ".." with no
    // folder left to remove is dropped, so "\..\a" comes to "\a".
    for (const std::string_view component : split(path, kSeparators)) {
        if (component != "." && component != "..")
            folders.push_back(component);
        else if (component == ".." && !folders.empty())
            folders.pop_back();
    }
}

std::vector<std::string> search_directories(SearchList list)
{
    if (list == SearchList::None)
        return {};
    const bool sources = list == SearchList::SourceDirList;
    // This is a copy, so the directories added from the environment do not end up in the shared
    // list.
    std::vector<std::string> directories = sources ? path_source_dirs() : path_config_dirs();
    const std::string variable = environment_value(sources ? "D_SRC" : "D_DIR").value_or("");
    // Blanks and tabs separate as well, so a directory with a blank in its name cannot be given in
    // the variable.
    for (const std::string_view directory : split(variable, "; \t"))
        directories.emplace_back(directory);
    return directories;
}

} // namespace

PathParts path_split(std::string_view path)
{
    const std::string_view file = file_part(path);
    // Without a '.' this is the size of the name, which leaves the extension empty. "x.tar.gz"
    // splits into "x" and "tar.gz".
    const std::size_t dot = std::min(file.find('.'), file.size());
    return {std::string(folder_part(path)), std::string(file.substr(0, dot)),
            std::string(without_dot(file.substr(dot)))};
}

std::string path_join(std::string_view directory, std::string_view name, std::string_view extension)
{
    std::string path(directory);
    // A drive's colon gets no separator: "d:" and "x.c" give "d:x.c", while "src" and "x.c" give
    // "src\x.c".
    if (!path.empty() && !is_path_separator(path.back()) && path.back() != ':')
        path += '\\';
    path += name;
    if (!extension.empty())
        path.append(".").append(without_dot(extension));
    return path;
}

std::string path_default_ext(std::string_view path, std::string_view extension, Extension existing)
{
    if (existing == Extension::KeepExisting && path_has_ext(path))
        return std::string(path);
    return path_join({}, path_strip_ext(path), extension);
}

std::string path_strip_ext(std::string_view path)
{
    // Once path_has_ext has found a '.' in the file part, the last '.' of the whole path lies
    // there too, so "a.b\c" stays whole. The cut is at the last '.', unlike in path_split:
    // "x.tar.gz" gives "x.tar".
    return std::string(path_has_ext(path) ? path.substr(0, path.rfind('.')) : path);
}

bool path_has_dir(std::string_view path)
{
    return !folder_part(path).empty();
}

bool path_has_ext(std::string_view path)
{
    return file_part(path).find('.') != std::string_view::npos;
}

bool path_exists(std::string_view path)
{
    return file_exists(path) || folder_exists(path);
}

std::string path_absolute(std::string_view path)
{
    const std::string_view drive = drive_of(path);
    const std::string_view rest = path.substr(drive.size());
    const bool on_current_drive = drive.empty() || equal_ignoring_case(drive, kCurrentDrive);

    // The components are views into this string, so it has to live until the result is built.
    const std::string current = current_folder();
    std::vector<std::string_view> components;
    // The current folder applies to kCurrentDrive only. On another drive the path counts from the
    // root: "d:x.c" gives "d:\x.c".
    if (on_current_drive && !(rest.starts_with('\\') || rest.starts_with('/')))
        descend(components, current);
    descend(components, rest);

    std::string absolute = to_lower(on_current_drive ? kCurrentDrive : drive);
    for (const std::string_view component : components)
        absolute.append("\\").append(component);
    // A bare root needs its backslash, as in "c:\", and a path written with a final separator
    // keeps one.
    if (components.empty() || file_part(rest).empty())
        absolute += '\\';
    return absolute;
}

std::string path_current_dir()
{
    return path_absolute(".");
}

std::string path_folded(std::string_view path)
{
    std::string folded = to_lower(path);
    std::ranges::replace(folded, '/', '\\');
    return folded;
}

std::string_view path_cut_list(std::string_view text)
{
    return text.substr(0, text.find(';'));
}

std::vector<std::string>& path_source_dirs()
{
    static std::vector<std::string> directories{"."};
    return directories;
}

const std::vector<std::string>& path_config_dirs()
{
    static const std::vector<std::string> directories{"."};
    return directories;
}

PathSearch path_search(std::string_view name, SearchList list)
{
    PathSearch here{path_absolute(name), file_exists(name)};
    // When the name is missing and has no directory part, this result is kept as the answer for a
    // search that finds nothing.
    if (here.found || path_has_dir(name))
        return here;
    for (const std::string& directory : search_directories(list)) {
        if (const std::string candidate = path_join(directory, name); file_exists(candidate))
            return {path_absolute(candidate), true};
    }
    return here;
}

std::optional<File> path_fopen(std::string_view name, std::string_view mode, SearchList list)
{
    return File::open(path_search(name, list).path, mode);
}

} // namespace kaldran::debugger
