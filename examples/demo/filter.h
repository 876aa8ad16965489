/* A finite-impulse-response filter. */

#define TAPS 4

struct filter {
    float weight[TAPS];
    float history[TAPS]; /* the newest sample first */
    int count;           /* of the samples so far */
};

float filter_step(struct filter *filter, float sample);
