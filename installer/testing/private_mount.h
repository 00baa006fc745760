// A file system mounted over a folder of a test in a mount namespace of the
// test process's own, so that nothing stays mounted whatever happens to the
// test, and nothing outside its folder is touched: a small tmpfs, or an
// image file in the test's folder made with mkfs and mounted through a loop
// device. Needs root; a test skips with failure() otherwise.
#pragma once
#include <QString>
#include <cstddef>
#include <string>

class privateMount {
public:
    // What is mounted: a tmpfs, or an image of ext4 (whose Trash folders
    // GIO uses, unlike a tmpfs's).
    enum class kind { tmpfs, ext4 };

    // Mounts a file system of kind and about bytes over the folder where,
    // which must exist; an image goes beside it, as where + ".img".
    privateMount(const QString& where, kind type, std::size_t bytes);
    ~privateMount();
    privateMount(const privateMount&) = delete;
    privateMount& operator=(const privateMount&) = delete;

    // Empty when mounted; otherwise why not.
    const std::string& failure() const { return why; }

private:
    std::string where;
    std::string why;
    bool mounted = false;
};
