#include "filter.h"

static void remember(float *history, float sample)
{
    int tap;

    for (tap = TAPS - 1; tap > 0; tap--)
        history[tap] = history[tap - 1];
    history[0] = sample;
}

/* Takes one sample and gives the weighted sum of the last TAPS. */
float filter_step(register struct filter *filter, float sample)
{
    register int tap;
    register float sum;

    remember(filter->history, sample);
    sum = 0.0;
    for (tap = 0; tap < TAPS; tap++)
        sum += filter->weight[tap] * filter->history[tap];
    filter->count++;
    return sum;
}
