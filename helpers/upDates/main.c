/* The updater: there is no network to update from (updates come through the
 * system's package manager), so it records how it was called and succeeds.
 *
 * One line is appended to upDates.log in the folder the updater stands in (the
 * program folder), never in the download folder named on its command line, which
 * the program removes at start only while it is empty: the time (UTC), then each
 * argument after a tab. Line breaks and tabs inside an argument become blanks, so
 * one call stays one line. Nothing is downloaded. */
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static const char logName[] = "upDates.log";

/* The folder of this executable, from /proc; empty when it cannot be read. */
static void ownFolder(char *folder, size_t size)
{
    ssize_t length = readlink("/proc/self/exe", folder, size - 1);
    if (length <= 0) {
        folder[0] = '\0';
        return;
    }
    folder[length] = '\0';
    char *slash = strrchr(folder, '/');
    if (slash)
        *slash = '\0';
    else
        folder[0] = '\0';
}

static void writeArgument(FILE *log, const char *argument)
{
    fputc('\t', log);
    for (const char *c = argument; *c; ++c)
        fputc((*c == '\n' || *c == '\r' || *c == '\t') ? ' ' : *c, log);
}

int main(int argc, char **argv)
{
    char folder[PATH_MAX];
    ownFolder(folder, sizeof folder);
    if (folder[0] == '\0')
        return 0;
    char path[PATH_MAX + sizeof logName + 1];
    snprintf(path, sizeof path, "%s/%s", folder, logName);

    FILE *log = fopen(path, "a");
    if (!log)
        return 0;
    char stamp[32] = "";
    const time_t now = time(NULL);
    struct tm utc;
    if (gmtime_r(&now, &utc))
        strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    fputs(stamp, log);
    for (int i = 1; i < argc; ++i)
        writeArgument(log, argv[i]);
    fputc('\n', log);
    fclose(log);
    return 0;
}
