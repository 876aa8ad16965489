/* A small program on which to try the debugger.
   Start it with -o to see what it prints. */

#include "filter.h"

#define SAMPLES 8

/* Prints a line; see runtime.asm. */
void put_result(char *label, unsigned number);

enum level { QUIET, NORMAL, LOUD };

union word {
    float real;
    unsigned bits;
};

typedef struct summary {
    char *name;
    enum level level;
    unsigned finished : 1;
    int trend : 3;
    union word peak;
} Summary;

float input[SAMPLES] = {0, 8, 16, 8, 0, -8, -16, -8};
float output[SAMPLES];
struct filter smooth = {{0.125, 0.375, 0.375, 0.125}};
Summary summary = {"smooth", QUIET};
static int calls = 0;

int factorial(int n)
{
    int result;

    calls++;
    if (n <= 1)
        return 1;
    result = n * factorial(n - 1);
    return result;
}

static enum level classify(float peak)
{
    if (peak < 1.0)
        return QUIET;
    return peak < 8.0 ? NORMAL : LOUD;
}

int main(void)
{
    register int i;
    int product;
    float peak;

    product = factorial(5);
    put_result("5! = ", product);

    /* Smooth the input and find its peak. */
    peak = 0.0;
    for (i = 0; i < SAMPLES; i++) {
        float value = filter_step(&smooth, input[i]);

        output[i] = value;
        if (value > peak)
            peak = value;
    }

    summary.peak.real = peak;
    summary.level = classify(peak);
    summary.trend = output[SAMPLES - 1] < output[0] ? -1 : 1;
    summary.finished = 1;
    put_result("peak = ", (int)peak);
    return 0;
}
