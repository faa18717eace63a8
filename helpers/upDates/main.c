/* The updater: there is no network to update from (updates come through the
 * system's package manager), so it records how it was called and succeeds. */
#include <stdio.h>
#include <time.h>

int main(int argc, char **argv)
{
    FILE *log = fopen("upDates.log", "a");
    if (!log)
        return 0;
    fprintf(log, "%ld", (long)time(NULL));
    for (int i = 1; i < argc; ++i)
        fprintf(log, " %s", argv[i]);
    fputc('\n', log);
    fclose(log);
    return 0;
}
