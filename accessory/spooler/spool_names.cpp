// File names for "Add Name...": the refused kinds, the 8.3 form, splitting the selector's path
// and the existence test.
#include "accessory/platform/dos.h"
#include "accessory/platform/segment.h"
#include "accessory/platform/strings.h"
#include "accessory/spooler/spool_internal.h"

// The existence test joins directory and name here: at most 79 characters.
ACC_DATA constinit char spool_exists_path[80] = {};

// The desktop's graphic and metafile kinds, which are not text.
static constexpr char SPOOL_REFUSED[4][4] = {"ZOL", "PIV", "RUX", "TEB"};

static char spool_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Only the first three characters after the last dot count: .PIVX is PIV, .PI is nothing.
int16_t spool_is_text_file(const char* name) {
    int16_t i = str_length(name);
    while (i > 0 && name[i] != '.' && name[i] != '\\') --i;
    if (name[i] != '.') return 1;
    char ext[4] = {};
    for (int16_t j = 0; j < 3 && name[i + 1 + j] != 0; ++j) ext[j] = spool_upper(name[i + 1 + j]);
    for (const auto& refused : SPOOL_REFUSED) {
        if (ext[0] == refused[0] && ext[1] == refused[1] && ext[2] == refused[2]) return 0;
    }
    return 1;
}

// 1 for a name DOS can hold: 1 to 8 characters, then optionally a dot and 1 to 3 more, none
// of them a wildcard, a separator or a second dot.
int16_t spool_is_dos_name(const char* name) {
    int16_t base = 0, ext = -1;
    for (const char* p = name; *p != 0; ++p) {
        const char c = *p;
        if (c == '*' || c == '?' || c == '\\' || c == ':' || c == '/' || c == ' ') return 0;
        if (c == '.') {
            if (ext >= 0) return 0;
            ext = 0;
        } else if (ext >= 0) {
            if (++ext > 3) return 0;
        } else if (++base > 8) {
            return 0;
        }
    }
    return base > 0 && ext != 0 ? 1 : 0;
}

// dir and name must each hold the whole path.
void spool_split_path(const char* path, char* dir, char* name) {
    const int16_t length = str_length(path);
    int16_t cut = length;  // where the last component starts
    while (cut > 0 && path[cut - 1] != '\\' && path[cut - 1] != ':') --cut;
    for (int16_t i = 0; i < length - cut; ++i) name[i] = path[cut + i];
    name[length - cut] = 0;
    for (int16_t i = 0; i < cut; ++i) dir[i] = path[i];
    dir[cut] = 0;
}

// A name with wildcards would be found through the pattern, and one outside 8.3 or a join of
// more than 79 characters cannot name a file: all count as not found.
int16_t spool_file_exists(const char* dir, const char* name) {
    if (spool_is_dos_name(name) == 0) return 0;
    if (str_length(dir) + str_length(name) > static_cast<int16_t>(sizeof spool_exists_path) - 1)
        return 0;
    spool_exists_path[0] = 0;
    str_append(spool_exists_path, sizeof spool_exists_path, dir);
    str_append(spool_exists_path, sizeof spool_exists_path, name);
    return os_find_first(far_of(spool_exists_path), 0);
}
