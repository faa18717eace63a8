/*
 * Loads the media-reading module from the helper's own folder and hands out its entry point.
 * moduleFolder finds that folder through /proc/self/exe. mediaReader tries dlopen and dlsym only
 * on its first call and keeps the function, or the reason it failed, in statics, so later calls
 * return the same outcome without trying again.
 */
#include "helpers/zumo-08/media_loader.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace zumo {

namespace {

std::string moduleFolder()
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length; a failed
    // read falls back to the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    const std::string exe(buf, size_t(n));
    const size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

} // namespace

ReadMediaFacts mediaReader(std::string &error)
{
    static ReadMediaFacts reader = nullptr;
    static std::string loadError;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const std::string path = moduleFolder() + "/zumo-08-media.so";
        void *module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            const char *why = ::dlerror();
            loadError = "cannot load the media reader (" + std::string(why ? why : path) + ")";
        } else {
            reader = reinterpret_cast<ReadMediaFacts>(::dlsym(module, "zumo08_read_media_facts"));
            if (!reader)
                loadError = "the media reader " + path + " has no entry point";
        }
    }
    // error is written only on failure; on success the caller's string is left as it was.
    if (!reader)
        error = loadError;
    return reader;
}

} // namespace zumo
