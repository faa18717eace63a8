/* Stands in for a helper program that this build does not provide yet. */
#include <stdio.h>

int main(int argc, char **argv)
{
    (void)argc;
    fprintf(stderr, "%s: this helper is not available in this build.\n", argv[0]);
    return 1;
}
