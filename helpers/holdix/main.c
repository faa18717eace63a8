/*
 * holdix: the suspend helper.
 *
 *   holdix PID      stops the process group that PID leads (SIGSTOP)
 *   holdix PID /r   continues it (SIGCONT) and writes the remaining suspend
 *                   count on standard error; a continued group has none left: 0
 *   holdix          lists the running encoder processes on standard output,
 *                   one line each: "PID <number> zumo-08.exe"
 *
 * PID must lead a process group of its own (not a session) and be a child of
 * the process that runs holdix: the program starts the encoder that way, so a
 * mistyped or stale number never stops a shell, another program or the
 * program itself.
 * Exit code 0 on success, 1 on a failure (the reason goes to standard error),
 * 2 on a bad command line.
 */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char encoderProcessName[] = "zumo-08";
static const char encoderImageName[] = "zumo-08.exe";

static int parsePid(const char *text, pid_t *pid)
{
    char *end = NULL;
    errno = 0;
    long value = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 1 || value > 0x3fffffffL)
        return 0;
    *pid = (pid_t)value;
    return 1;
}

static int isProcessNumber(const char *text)
{
    if (!*text)
        return 0;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return 0;
    return 1;
}

/* Reads the command name of a process (/proc/PID/comm) without its newline. */
static int readCommandName(const char *pidText, char *name, size_t size)
{
    char path[300];
    snprintf(path, sizeof path, "/proc/%s/comm", pidText);
    FILE *file = fopen(path, "r");
    if (!file)
        return 0;
    int ok = fgets(name, (int)size, file) != NULL;
    fclose(file);
    if (!ok)
        return 0;
    name[strcspn(name, "\n")] = '\0';
    return 1;
}

/* The parent process number of PID from /proc/PID/stat, -1 when unknown. */
static long parentOf(pid_t pid)
{
    char path[64];
    char line[1024];
    snprintf(path, sizeof path, "/proc/%ld/stat", (long)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    size_t length = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[length] = '\0';
    /* The command name may hold blanks and parentheses: the fields follow the last ')'. */
    const char *fields = strrchr(line, ')');
    char state;
    long parent;
    if (!fields || sscanf(fields + 1, " %c %ld", &state, &parent) != 2)
        return -1;
    return parent;
}

static int listEncoders(void)
{
    DIR *proc = opendir("/proc");
    if (!proc) {
        fprintf(stderr, "holdix: cannot read the process list: %s\n", strerror(errno));
        return 1;
    }
    struct dirent *entry;
    char name[64];
    while ((entry = readdir(proc)) != NULL) {
        if (isProcessNumber(entry->d_name)
            && readCommandName(entry->d_name, name, sizeof name)
            && strcmp(name, encoderProcessName) == 0)
            printf("PID %s %s\n", entry->d_name, encoderImageName);
    }
    closedir(proc);
    fflush(stdout);
    return 0;
}

static int signalGroup(pid_t pid, int signalNumber, const char *what)
{
    pid_t group = getpgid(pid);
    if (group < 0) {
        fprintf(stderr, "holdix: process %ld: %s\n", (long)pid, strerror(errno));
        return 1;
    }
    if (group != pid || getsid(pid) == pid || group == getpgrp()
        || parentOf(pid) != (long)getppid()) {
        fprintf(stderr,
                "holdix: process %ld does not lead a process group started by the caller;"
                " not %s\n",
                (long)pid, what);
        return 1;
    }
    if (kill(-group, signalNumber) != 0) {
        fprintf(stderr, "holdix: process group %ld: %s\n", (long)group, strerror(errno));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 1)
        return listEncoders();

    pid_t pid;
    if (argc > 3 || !parsePid(argv[1], &pid) || (argc == 3 && strcmp(argv[2], "/r") != 0)) {
        fprintf(stderr, "usage: holdix [PID [/r]]\n");
        return 2;
    }
    if (argc == 2)
        return signalGroup(pid, SIGSTOP, "stopped");

    int result = signalGroup(pid, SIGCONT, "continued");
    if (result == 0) {
        fprintf(stderr, "0");
        fflush(stderr);
    }
    return result;
}
