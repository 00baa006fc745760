// GIO's g_file_trash writes the trash's info file itself, with the path
// percent-encoded, and picks the trash folder of the file's volume.
#include "trash_gio.h"
#include <gio/gio.h>

bool gioMoveToTrash(const std::string& localPath, std::string& reason) {
    GFile* file = g_file_new_for_path(localPath.c_str());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    if (!trashed) {
        reason = error ? error->message : "unknown failure";
        g_clear_error(&error);
    }
    g_object_unref(file);
    return trashed;
}
